# The tests of db/, one file a line.
# RULES: test_db, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_db_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  connection_test.cpp
  dataset_test.cpp
  dialect_test.cpp
  schema_test.cpp
  statement_test.cpp
  statementcapture_test.cpp
  transaction_test.cpp
)
set(WINDOWS
)
