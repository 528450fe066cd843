// Seen only by code of the rules library and its tests: every Qt Widgets, Print Support
// and Charts header and every header of ui/ starts by including this one, so the include
// chain printed above this error names the header that a rules file must not include.
#error "a widget header is included in rules code (tolva_rules or a rules test)"
