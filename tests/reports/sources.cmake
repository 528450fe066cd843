# The tests of reports/, one file a line.
# RULES: test_reports, links tolva_rules only (fixture RulesTest, tests/support/rulesfixture.h).
# WINDOWS: test_reports_windows, links the GUI library (fixtures DataTest, ProgramTest).
set(RULES
)
set(WINDOWS
  engine_test.cpp
  export_test.cpp
  layouts_test.cpp
  pdftextlayer_test.cpp
  preview_test.cpp
  render_review_test.cpp
)
# Rules tests here that paint (fonts, QPdfWriter) need a QGuiApplication: uncomment with the first.
# set(RULES_APP QGuiApplication)
