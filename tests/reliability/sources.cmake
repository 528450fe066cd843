# The tests of reliability/, one file a line.
# RULES: test_reliability, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_reliability_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
)
set(WINDOWS
  crash_test.cpp
  dateboxes_test.cpp
  secondhandle_test.cpp
  desk_test.cpp
  fault_table_test.cpp
  fuzz_test.cpp
  inputs_test.cpp
  messages_test.cpp
)
