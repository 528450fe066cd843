/*
 * Holds the pointers through which the program's windows are reached. The constructor creates the
 * windows and then connects them through wireCommands; the destructor deletes them.
 */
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
class TspxxForm;
class TkccxForm;
class TspjhForm;
class TspthForm;
class TjhcxForm;
class TxfcxForm;
class TspxxlrForm;
class TkcxxqkForm;
class TjhsplrForm;
class TthsplrForm;
class TeditlbForm;
class TsjtxForm;
class TqtszForm;
class TzjtxForm;
class TuserinfoForm;
class TmrtxForm;
class TsrfForm;

struct Windows {
    // dm must outlive this object, because the windows' callbacks keep a reference to it. splash
    // is passed on to the login window and is not deleted here.
    Windows(TtolvaDMForm& dm, TsplashForm* splash);
    ~Windows();
    // The destructor deletes the windows, so a copy would delete them twice; the callbacks also
    // capture this, so the object must stay where it was built.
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
    // One picker shared by several windows, among them member entry, payments, leave and lessons.
    TxzjsrForm* xzjsrForm;
    TphotoForm* photoForm;
    ThydjForm* hydjForm;
    ThyczForm* hyczForm;
    ThyjfForm* hyjfForm;
    TspxxForm* spxxForm;
    TkccxForm* kccxForm;
    TspjhForm* spjhForm;
    TspthForm* spthForm;
    TjhcxForm* jhcxForm;
    TxfcxForm* xfcxForm;
    TspxxlrForm* spxxlrForm;
    TkcxxqkForm* kcxxqkForm;
    TjhsplrForm* jhsplrForm;
    TthsplrForm* thsplrForm;
    TeditlbForm* editlbForm;
    TsjtxForm* sjtxForm;
    TqtszForm* qtszForm;
    TzjtxForm* zjtxForm;
    TuserinfoForm* userinfoForm;
    TmrtxForm* mrtxForm;
    TsrfForm* srfForm;

private:
    // Runs last in the constructor, because it hands windows to one another and needs their
    // pointers set.
    void wireCommands(TtolvaDMForm& dm);
};
