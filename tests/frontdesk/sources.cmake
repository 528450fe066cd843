# The tests of frontdesk/, one file a line.
# RULES: test_frontdesk, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_frontdesk_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  checkin_test.cpp
  lookup_test.cpp
)
set(WINDOWS
  mainwindow_test.cpp
  panel_test.cpp
)
