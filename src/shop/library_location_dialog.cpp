/*
 * Shows a modal dialog for choosing between a local SQLite file and a PostgreSQL server, with
 * host, port, database and user filled in from the current location. Follow enables those four
 * fields only while the server item is selected; it runs once at construction and again whenever
 * the choice changes. Chosen turns the boxes back into a LibraryLocation, always keeping the
 * current file path or the default one. EditLibraryLocation runs the dialog and saves only when
 * the choice differs from what is configured.
 */
#include "shop/library_location_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

LibraryLocationDialog::LibraryLocationDialog(const LibraryLocation& current, QWidget* parent)
    : QDialog(parent), current_(current) {
    setObjectName(QStringLiteral("型材库位置"));
    setWindowTitle(QStringLiteral("型材库位置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("存放位置"));
    kind_->addItems({QStringLiteral("本机文件（SQLite）"), QStringLiteral("服务器（PostgreSQL）")});
    host_ = new QLineEdit(Q(current.host), this);
    host_->setObjectName(QStringLiteral("主机"));
    host_->setPlaceholderText(QStringLiteral("服务器名、IP 地址或套接字目录"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("端口"));
    // The valid TCP port range; QSpinBox clamps a current port outside it into the range.
    port_->setRange(1, 65535);
    port_->setValue(current.port);
    // An empty configured database name is shown as "kandrel".
    database_ = new QLineEdit(Q(current.database.empty() ? "kandrel" : current.database), this);
    database_->setObjectName(QStringLiteral("数据库"));
    user_ = new QLineEdit(Q(current.user), this);
    user_->setObjectName(QStringLiteral("用户"));
    form->addRow(QStringLiteral("存放位置："), kind_);
    form->addRow(QStringLiteral("主机："), host_);
    form->addRow(QStringLiteral("端口："), port_);
    form->addRow(QStringLiteral("数据库："), database_);
    form->addRow(QStringLiteral("用户："), user_);
    layout->addLayout(form);
    auto* note = new QLabel(
        QStringLiteral("本机文件：%1\n密码不保存在本程序中：服务器要求密码时在连接时询问，"
                       "也可写在 ~/.pgpass（PostgreSQL 密码文件）中。改动在重新打开窗口后生效。")
            .arg(Q(ProfileLibrary::DefaultPath())),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The initial index is set before the signal is connected, so it does not call Follow; Follow
    // then runs once explicitly.
    kind_->setCurrentIndex(current.Server() ? 1 : 0);
    connect(kind_, &QComboBox::currentIndexChanged, this, &LibraryLocationDialog::Follow);
    Follow();
}

void LibraryLocationDialog::Follow() {
    // Index 1 is the server item, by the order the items were added above.
    const bool server = kind_->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{host_, port_, database_, user_})
        w->setEnabled(server);
}

LibraryLocation LibraryLocationDialog::Chosen() const {
    LibraryLocation where;
    where.path = current_.path.empty() ? ProfileLibrary::DefaultPath() : current_.path;
    // For the file choice only the path is returned, and whatever was typed in the server fields
    // is dropped.
    if (kind_->currentIndex() != 1) return where;
    where.host = host_->text().trimmed().toStdString();
    where.port = port_->value();
    where.database = database_->text().trimmed().toStdString();
    where.user = user_->text().trimmed().toStdString();
    return where;
}

bool EditLibraryLocation(QWidget* parent) {
    const LibraryLocation current = ConfiguredLibraryLocation();
    LibraryLocationDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const LibraryLocation chosen = dialog.Chosen();
    // Compared by Server() and Describe(); when both match, nothing is saved and false is
    // returned.
    if (chosen.Server() == current.Server() && chosen.Describe() == current.Describe())
        return false;
    SaveLibraryLocation(chosen);
    return true;
}

}  // namespace kandrel
