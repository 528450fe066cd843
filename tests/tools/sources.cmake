# The tests of tools/, one file a line.
# RULES: test_tools, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_tools_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  tolva_db_test.cpp
)
set(WINDOWS
)
