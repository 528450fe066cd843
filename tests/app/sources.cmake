# The tests of app/, one file a line.
# RULES: test_app, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_app_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
)
set(WINDOWS
  mainform_test.cpp
  startup_test.cpp
  windowsizes_test.cpp
)
