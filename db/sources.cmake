# The files of db/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  catalogue
  connection
  datamodule
  dataset
  desklock
  dialect
  engine
  engineerror
  faults
  filecopy
  fileengine
  filter
  schema
  serverengine
  statement
  statementcapture
)
set(WINDOWS
)
