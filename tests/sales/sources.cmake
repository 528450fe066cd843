# The tests of sales/, one file a line.
# RULES: test_sales, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_sales_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  checkout_test.cpp
  exchange_test.cpp
)
set(WINDOWS
  windows_test.cpp
)
