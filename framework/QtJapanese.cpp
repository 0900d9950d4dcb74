#include "framework/QtJapanese.h"

#include "model/Format.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <algorithm>

namespace {

// The texts of Qt 6 that qtbase_ja (as Debian 12 ships it) has no entry for.
class CMissingQtTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct {
            const char* source;
            const char* text;
        } kTexts[] = {
            {"Folder", "フォルダ"}, {"Drive", "ドライブ"}, {"File", "ファイル"}, {"%1 File", "%1 ファイル"}};
        for (const auto& t : kTexts)
            if (qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.text);
        return QString();
    }
};

// The size and date columns of a file dialog's views, in the program's texts.
class CJapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 1) // folders have no size here
            return files->isDir(source) ? QString()
                                        : FormatSizeAuto(uint64_t(std::max<qint64>(files->size(source), 0)));
        const QDateTime modified = files->lastModified(source);
        return modified.isValid() ? modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
    }
};

} // namespace

std::vector<std::unique_ptr<QTranslator>> InstallQtJapanese() {
    std::vector<std::unique_ptr<QTranslator>> installed;
    // The later a translator is installed, the earlier it is asked: Qt's own
    // translation first, the missing texts only where it has none.
    auto missing = std::make_unique<CMissingQtTexts>();
    QCoreApplication::installTranslator(missing.get());
    installed.push_back(std::move(missing));
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed.push_back(std::move(qt));
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    return installed;
}

void UseJapaneseFileViews(QFileDialog& dialog) {
    // Ignored by a desktop's own dialog, which writes dates and sizes itself.
    dialog.setProxyModel(new CJapaneseFileColumns(&dialog));
}
