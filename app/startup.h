#pragma once
// The program's life: splash, data module and connection, every window, the login.
namespace app {
int run(int argc, char** argv);
// Maps the Windows font names the program uses to the CJK fonts installed here.
void installFontSubstitutes();
} // namespace app
