# The files of app/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
)
set(WINDOWS
  commands
  panelactions
  pictures
  startup
  tbqxxform
  tmainform
  tsplashform
  ttolvadmform
  windows
)
# The program's own main, built by app/CMakeLists.txt.
set(PROGRAM
  main
)
