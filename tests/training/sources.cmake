# The tests of training/, one file a line.
# RULES: test_training, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_training_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
  training_test.cpp
)
set(WINDOWS
)
