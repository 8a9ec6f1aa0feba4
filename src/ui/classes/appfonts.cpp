#include "appfonts.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace Vq::Kov3::UI {

QStringList requiredFontFamilies()
{
    return {QStringLiteral("Noto Sans Disp"),      QStringLiteral("Noto Sans Disp Num"),
            QStringLiteral("Noto Sans Disp SemBd"), QStringLiteral("Noto Sans Disp Med"),
            QStringLiteral("Noto Sans Disp Num Med"), QStringLiteral("Zelk-Timing")};
}

QStringList loadApplicationFonts()
{
    static const char *const files[] = {
        ":/resources/fonts/Noto-Sans-Display-Regular.otf",  ":/resources/fonts/Noto-Sans-Display-Numbers.otf",
        ":/resources/fonts/Noto-Sans-Display-NumbersMedium.otf", ":/resources/fonts/Noto-Sans-Display-Bold.otf",
        ":/resources/fonts/Noto-Sans-Display-SemiBold.otf", ":/resources/fonts/Noto-Sans-Display-Medium.otf",
        ":/resources/fonts/Zelk.ttf",               ":/resources/board/Orvix-Unicode.otf",
    };
    QStringList problems;
    bool first = true;
    for (const char *file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0)
            problems << QStringLiteral("Cannot load the font ") + QString::fromLatin1(file);
        if (first && id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                QGuiApplication::setFont(QFont(families.first()));
        }
        first = false;
    }
    const QStringList available = QFontDatabase::families();
    for (const QString &family : requiredFontFamilies()) {
        if (!available.contains(family))
            problems << QStringLiteral("Font family missing: ") + family;
    }
    return problems;
}

void reportFontProblems(const QStringList &problems)
{
    for (const QString &problem : problems)
        qWarning().noquote() << problem;
}

} // namespace Vq::Kov3::UI
