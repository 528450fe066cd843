# The files of reports/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  export
  layouts
  pdftextlayer
  previewrules
  printjob
  reportengine
  reportlayout
  rowsource
)
set(WINDOWS
  gridexport
  tvornpreview
)
