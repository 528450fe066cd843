# The tests of ui/, one file a line.
# RULES: test_ui, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_ui_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
)
set(WINDOWS
  datasetmodel_test.cpp
  dbgrid_test.cpp
  edits_test.cpp
  enterfocus_test.cpp
  scripts_test.cpp
  barchart_test.cpp
)
