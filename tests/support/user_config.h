// A configuration folder of the test's own, as a new user has: what the window remembers (recent
// files, snap switches) starts empty and goes nowhere else.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace kandrel::test {

class UserConfig {
  public:
    UserConfig() : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~UserConfig() { qputenv("XDG_CONFIG_HOME", saved_); }

  private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

}  // namespace kandrel::test
