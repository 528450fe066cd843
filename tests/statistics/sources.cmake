# The tests of statistics/, one file a line.
# RULES: test_statistics, links tolva_rules only (fixture RulesTest).
# WINDOWS: test_statistics_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  stats_test.cpp
)
set(WINDOWS
  windows_test.cpp
)
