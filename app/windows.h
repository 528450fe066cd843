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
class ThydjszForm;
class ThyxxlrForm;
class TklxszForm;
class TxzjsrForm;
class TphotoForm;
class ThydjForm;
class ThyczForm;
class ThyjfForm;
class TygglForm;
class TygszForm;
class TzjygForm;
class TxzygForm;
class TczygForm;
class TygxfForm;
class ThytgForm;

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
    ThydjszForm* hydjszForm;
    ThyxxlrForm* hyxxlrForm;
    TklxszForm* klxszForm;
    TxzjsrForm* xzjsrForm;
    TphotoForm* photoForm;
    ThydjForm* hydjForm;
    ThyczForm* hyczForm;
    ThyjfForm* hyjfForm;
    TygglForm* ygglForm;
    TygszForm* ygszForm;
    TzjygForm* zjygForm;
    TxzygForm* xzygForm;
    TczygForm* czygForm;
    TygxfForm* ygxfForm;
    ThytgForm* hytgForm;

private:
    void wireCommands(TtolvaDMForm& dm);
    void wireLockers(TtolvaDMForm& dm);
};
