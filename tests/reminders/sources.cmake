# The tests of reminders/, one file a line.
# RULES: test_reminders, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_reminders_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  duerules_test.cpp
  eventreminders_test.cpp
)
set(WINDOWS
  windows_test.cpp
)
