#pragma once
// The registry of windows: every window is created once, in the start-up order, and
// lives until the program ends; afterwards windows are only shown and hidden.
class TtolvaDMForm;
class TsplashForm;
class TLoginForm;
class TmainForm;
class TbqxxForm;
class TrjjsForm;
class TreloginForm;
class TchangemmForm;
class TczszForm;
class TgzrysingleForm;

struct Windows {
    Windows(TtolvaDMForm& dm, TsplashForm* splash);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    TLoginForm* LoginForm;
    TmainForm* mainForm;
    TbqxxForm* bqxxForm;
    TrjjsForm* rjjsForm;
    TreloginForm* reloginForm;
    TchangemmForm* changemmForm;
    TczszForm* czszForm;
    TgzrysingleForm* gzrysingleForm;

private:
    void wireCommands(TtolvaDMForm& dm);
};
