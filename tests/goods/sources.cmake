# The tests of goods/, one file a line.
# RULES: test_goods, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_goods_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  catalogue_test.cpp
  purchasing_test.cpp
)
set(WINDOWS
  stockqueries_test.cpp
  windows_test.cpp
)
