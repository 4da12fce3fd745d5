// The stored-data layer against a model: the input is a program of writes (of any key and
// value bytes, any float bits), groups and reads, run on the database store and on a map; what
// the database gives back must be what the map holds. An input that starts with 0xFF is
// instead a damaged database file, which must open (moved aside) without a fault.
// fuzz-sources: engine/prefs/*.cpp log
// fuzz-libraries: SQLite::SQLite3
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/prefs/PrefsService.h"
#include "engine/prefs/SqlitePrefs.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using pd::engine::PrefValue;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Reads the input front to back; past its end every read is zero.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  std::string Text(std::size_t longest) {
    const std::size_t length = std::min<std::size_t>(Byte() % (longest + 1), size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

fs::path Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("pd-fuzz-prefs-" + std::to_string(getpid()));
  return folder;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    return (std::isnan(*x) && std::isnan(y)) || *x == y;
  }
  return a == b;
}

void RunProgram(Bytes& in) {
  std::map<std::string, PrefValue> model;
  std::vector<std::unique_ptr<pd::Prefs::WriteGroup>> groups;
  for (int step = 0; step < 64 && !in.AtEnd(); ++step) {
    const std::uint8_t op = in.Byte() % 6;
    if (op <= 2) {
      const std::string key = in.Text(12);
      PrefValue value = std::int32_t{0};
      if (op == 0) value = static_cast<std::int32_t>(in.Word());
      if (op == 1) value = std::bit_cast<float>(in.Word());
      if (op == 2) value = in.Text(40);
      Require(!pd::engine::WritePref(key, value));
      model.insert_or_assign(key, value);
    } else if (op == 3 && groups.size() < 3) {
      groups.push_back(std::make_unique<pd::Prefs::WriteGroup>());
    } else if (op == 4 && !groups.empty()) {
      groups.pop_back();
    } else if (op == 5) {
      const std::string key = in.Text(12);
      const std::optional<PrefValue> found = pd::engine::FindPref(key);
      const auto expected = model.find(key);
      Require(found.has_value() == (expected != model.end()));
      if (found) Require(SameValue(*found, expected->second));
    }
  }
  groups.clear();
  // Everything is stored now: a fresh store over the same file reads the model back.
  auto reopened = std::make_unique<pd::engine::SqlitePrefs>();
  Require(reopened->Open(Folder()));
  for (const auto& [key, value] : model) {
    const std::optional<PrefValue> found = reopened->Find(key);
    Require(found && SameValue(*found, value));
  }
  Require(reopened->All().size() == model.size());
}

void OpenDamagedFile(const std::uint8_t* data, std::size_t size) {
  std::ofstream(Folder() / "prefs.sqlite", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  pd::engine::SqlitePrefs store;
  if (!store.Open(Folder())) return;
  store.All();
  store.Find("PlayerCurrentMoney");
  Require(!store.Write("PlayerCurrentMoney", std::int32_t{5}));
  Require(store.Find("PlayerCurrentMoney") == std::optional<PrefValue>(std::int32_t{5}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  if (size > 0 && data[0] == 0xFF) {
    OpenDamagedFile(data + 1, size - 1);
    return 0;
  }
  auto store = std::make_unique<pd::engine::SqlitePrefs>();
  Require(store->Open(Folder()));
  pd::engine::InstallPrefs(std::move(store));
  Bytes in(data, size);
  RunProgram(in);
  pd::engine::InstallPrefs(nullptr);
  return 0;
}
