# The tests of members/, one file a line.
# RULES: test_members, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_members_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  leave_test.cpp
  memberlist_rules_test.cpp
  payment_rules_test.cpp
)
set(WINDOWS
  entry_test.cpp
  memberlist_window_test.cpp
  payment_window_test.cpp
  paymentstats_list_test.cpp
  picker_test.cpp
)
