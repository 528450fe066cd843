#pragma once
// Who is signed in and for which club: set by the sign-in windows, read by every
// action that writes a journal row (操作员) and by the permission gate.
#include <QString>

namespace core {

struct Session {
    QString operatorName;
    QString clubName;
};

Session& session();

} // namespace core
