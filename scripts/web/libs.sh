#!/usr/bin/env bash
# Builds the libraries the engine needs (zlib, libpng, SQLite, Box2D) for WebAssembly from
# their Debian source packages, into build-web/libs/. Emscripten ships none of them. The
# sources come through a private apt sources list and lists folder, so the machine's own apt
# set-up is left alone. Built once: a stamp naming the versions skips the work afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD/build-web/libs"
src="$root/debsrc"
prefix="$root/prefix"
stamp="$prefix/.built-zlib-1.2.13-png-1.6.39-sqlite-3.40.1-box2d-2.4.1-O2"
[ -f "$stamp" ] && exit 0
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)

fetch_sources() {
  mkdir -p "$src/lists/partial" "$src/cache/archives/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$src/sources.list"
  # Everything apt keeps for this goes under build-web/: no root needed, nothing of the machine's touched.
  local apt_opts=(-o Dir::Etc::SourceList="$src/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$src/lists" -o Dir::Cache="$src/cache" -o Debug::NoLocking=1)
  apt-get "${apt_opts[@]}" update -qq
  (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq box2d sqlite3 libpng1.6 zlib)
}

ls "$src"/box2d_*.orig.tar.* "$src"/sqlite3_*.orig.tar.xz "$src"/libpng1.6_*.orig.tar.* "$src"/zlib_*.orig.tar.* \
  > /dev/null 2>&1 || fetch_sources

rm -rf "$root/work" "$prefix"
mkdir -p "$root/work" "$prefix/include" "$prefix/lib"
cd "$root/work"
for tarball in "$src"/box2d_*.orig.tar.gz "$src"/libpng1.6_*.orig.tar.gz "$src"/zlib_*.orig.tar.bz2 \
  "$(ls "$src"/sqlite3_*.orig.tar.xz | grep -v www)"; do
  tar xf "$tarball"
done

# Compiles every file given into a static library, four at a time.
archive() {
  local name="$1" compiler="$2"
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "obj-$name"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c "$compiler -O2 ${flags[*]} -c {} -o obj-$name/\$(basename {}).o"
  emar rcs "$prefix/lib/lib$name.a" obj-"$name"/*.o
}

echo "web libs: zlib"
z=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
z=("${z[@]/%/.c}")
archive z emcc -DHAVE_UNISTD_H -DHAVE_STDARG_H -- "${z[@]/#/zlib-1.2.13.dfsg/}"
cp zlib-1.2.13.dfsg/zlib.h zlib-1.2.13.dfsg/zconf.h "$prefix/include/"

echo "web libs: libpng"
cp libpng-1.6.39/scripts/pnglibconf.h.prebuilt libpng-1.6.39/pnglibconf.h
png=(png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil)
png=("${png[@]/%/.c}")
archive png emcc -I"$prefix/include" -- "${png[@]/#/libpng-1.6.39/}"
cp libpng-1.6.39/png.h libpng-1.6.39/pngconf.h libpng-1.6.39/pnglibconf.h "$prefix/include/"

echo "web libs: SQLite (the one-file source made with the host's compiler and tclsh)"
(cd sqlite3-3.40.1 && ./configure -q > /dev/null && make -s sqlite3.c > /dev/null)
archive sqlite3 emcc -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -- sqlite3-3.40.1/sqlite3.c
cp sqlite3-3.40.1/sqlite3.h "$prefix/include/"

echo "web libs: Box2D"
archive box2d em++ -std=c++17 -Ibox2d-2.4.1/include -Ibox2d-2.4.1/src -- $(find box2d-2.4.1/src -name '*.cpp')
cp -r box2d-2.4.1/include/box2d "$prefix/include/"

rm -rf "$root/work"
touch "$stamp"
echo "web libs: built into $prefix"
