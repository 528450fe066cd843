# The tests of ops/, one file a line.
# RULES: test_ops, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_ops_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  actionlog_test.cpp
  backofficelog_test.cpp
)
set(WINDOWS
  actionlog_window_test.cpp
  operators_test.cpp
  signin_test.cpp
)
