# The tests of lockers/, one file a line.
# RULES: test_lockers, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_lockers_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
)
set(WINDOWS
  rules_test.cpp
  windows_test.cpp
)
