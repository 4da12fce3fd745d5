#pragma once
// The money label: shows the stored money when it starts and after every touch release (a
// reward may have changed the store meanwhile).
#include "platform/Behaviour.h"
#include "platform/UiText.h"

namespace pindrelle {

class MoneyManagement : public pd::BehaviourOf<MoneyManagement> {
 public:
  static constexpr const char* kTypeName = "MoneyManagement";

  pd::Ref<pd::Text> currentMoneyText;  // the text label on this object

  static void Describe(pd::Fields<MoneyManagement>& f) {
    f.Field("currentMoneyText", &MoneyManagement::currentMoneyText);
  }

  void OnStart() override;
  void OnFrame() override;
  /// Shows the stored money now.
  void RefreshLabel();
};

}  // namespace pindrelle
