# The tests of settings/, one file a line.
# RULES: test_settings, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_settings_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  othersettings_test.cpp
  staff_test.cpp
)
set(WINDOWS
  cardtypes_test.cpp
  positions_window_test.cpp
  windows_test.cpp
)
