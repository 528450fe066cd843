# The tests of maintenance/, one file a line.
# RULES: test_maintenance, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_maintenance_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  exitbackup_test.cpp
)
set(WINDOWS
  backup_test.cpp
  cleanup_test.cpp
  compaction_test.cpp
  damaged_test.cpp
  interrupted_test.cpp
  windows_test.cpp
)
