# The files of ui/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
)
set(WINDOWS
  barchart
  choosers
  datasetmodel
  dbgrid
  edits
  enterfocus
  formlayout
  gate
  handler
  modal
  passwordboxes
  prompts
  toolbutton
  waitcursor
)
