# The tests of core/, one file a line.
# RULES: test_core, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_core_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  datetext_test.cpp
  money_test.cpp
)
set(WINDOWS
)
