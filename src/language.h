// The language the program speaks: the desktop's, as the locale variables give it. Its texts are
// written in Japanese; an English catalogue (translations/mokeran_en.ts, built in) gives them
// to every other language. Qt's own texts follow the same choice.
#pragma once

#include <string>

enum class TLanguage
{
    Japanese,
    English
};

// The locale variables, as the environment gives them (empty: not set).
struct TLocaleVariables
{
    std::string language; // LANGUAGE: a list of languages, the first preferred
    std::string all;      // LC_ALL
    std::string messages; // LC_MESSAGES
    std::string lang;     // LANG
};

// Japanese for a Japanese locale and for the C (POSIX) locale, where LANGUAGE counts for
// nothing, as for the C library; English for every other language.
TLanguage LanguageOf(const TLocaleVariables &variables);

// The same from this process's environment.
TLanguage DesktopLanguage();

// Makes the running application speak `language`: the program's catalogue for English, Qt's
// own for Japanese (where installed), each a child of the application object. Again after a
// new application object is made.
void InstallTranslations(TLanguage language);
