#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

namespace {

std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool IsJapanese(const std::string &locale)
{
    return locale.starts_with("ja");
}

} // namespace

TLanguage LanguageOf(const TLocaleVariables &variables)
{
    // The locale of messages: the first of these that is set.
    std::string locale = variables.all;
    if (locale.empty())
        locale = variables.messages;
    if (locale.empty())
        locale = variables.lang;
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return TLanguage::Japanese;
    const std::string first = variables.language.substr(0, variables.language.find(':'));
    return IsJapanese(first.empty() ? locale : first) ? TLanguage::Japanese : TLanguage::English;
}

TLanguage DesktopLanguage()
{
    return LanguageOf(
        {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
}

void InstallTranslations(TLanguage language)
{
    // Owned by the application object: they go with it, and the last choice replaces the one
    // before.
    QCoreApplication *application = QCoreApplication::instance();
    qDeleteAll(application->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly));
    auto *translator = new QTranslator(application);
    // A catalogue that is missing leaves the texts as written.
    const bool loaded = language == TLanguage::English
                            ? translator->load(QStringLiteral(":/i18n/mokeran_en.qm"))
                            : translator->load(QStringLiteral("qtbase_ja"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
}
