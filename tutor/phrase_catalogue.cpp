/*
 * Holds the tutor's twelve topics with their phrases, built once from a literal table and reached
 * through one shared instance. catalogueText supplies each topic's two captions, its audio number
 * and its phrases, and each phrase is an English sentence with a Polish line made of ASCII runs
 * and glyph segments. The constructor numbers topics and phrases in table order and derives two
 * recording file names for every phrase from the topic's audio number and the phrase's position.
 * sentenceOf turns a Polish line into one UTF-32 sentence, and letterOf supplies the letter for
 * each glyph.
 */
#include "tutor/phrase_catalogue.h"

#include <array>

namespace quelvar::tutor {
namespace {

// One table row: an English sentence and its Polish line. The line is written as a braced list in
// which strings are runs and Glyph names stand for single letters.
struct PhraseText {
    const char* english;
    PolishLine line;
};

// audioNumber names the topic's recordings and does not depend on the topic's place in the table:
// the first topic has 1 and the second has 8. The topic's index comes from the table order
// instead.
struct TopicText {
    const char* englishCaption;
    const char* polishCaption;
    int audioNumber;
    std::vector<PhraseText> phrases;
};

// Runs are plain ASCII; every diacritic letter is a glyph of its own.
std::vector<TopicText> catalogueText() {
    using enum Glyph;
    // using enum Glyph brings the glyph names into scope unqualified. The order of the topics here
    // becomes their index, and so the place of their buttons. The order of the phrases within a
    // topic becomes their position, and the recording names depend on it. A line may also be one
    // plain run with no glyphs at all.
    return {
        {"DIRECTIONS",
         "DYREKCJE",
         1,
         {
             {"Excuse me, sir. I am lost. Where is the Main Street?",
              {"Przepraszam Pana bardzo. Ja jestem zgubiony. Gdzie jest ulica G", lStroke, oAcute,
               "wna?"}},
             {"I will do my best. First, you had better turn around.",
              {"Zrobi", eOgonek, " co w mojej mocy. Najpierw, ty si", eOgonek, " lepiej odwr",
               oAcute, cAcute, "."}},
             {"Then you will have to go to that corner over there. That one? Yes, That one.",
              {"Potem b", eOgonek, "dziesz musia", lStroke, " i", sAcute, cAcute,
               " do tamtego rogu. Tamtego? Tak, tamtego."}},
             {"Then turn left. Before long, you will come to a big hill.",
              {"Nast", eOgonek, "pnie skr", eOgonek, cAcute, " w lewo. Wkr", oAcute,
               "tce dojdziesz do du", zDot, "ego wzg", oAcute, "rza."}},
             {"At the foot of the hill is a large museum. The Main Street is next to the museum.",
              {"U podst", oAcute, "p tego wzg", oAcute, "rza jest du", zDot, "e muze", lStroke,
               "um. Ulica G", lStroke, oAcute, "wna jest przy tym muze", lStroke, "um."}},
             {"I live on a street near there. Would you like a ride?",
              {"Ja mieszkam na niedalekiej ulicy. Czy chcesz ", zDot, "ebym ci", eOgonek,
               " podrzuci", lStroke, "?"}},
         }},
        {"LIFE",
         "ZYCIE",
         8,
         {
             {"I 've got a pretty tight schedule today! I'm up to my neck in work.",
              {"Moj dzisiejszy plan dnia jest bardzo zajety! Jestem po szyje zawalony robota."}},
             {"We can finish first thing tomorrow morning. Let's call it a day, shall we?",
              {"Mo", zDot, "emy to sko", nAcute, "czy", cAcute, " jako pierwsz", aOgonek,
               " rzecz jutro rano. Sko", nAcute, "czmy na dzisiaj, dobrze."}},
             {"I'm pressed for time, I'll just grab something to eat.",
              {"Mam ma", lStroke, "o czasu, tylko z", lStroke, "api", eOgonek, " co", sAcute,
               " do jedzenia."}},
             {"Are you ready to order yet? Have you decided what you are having?",
              {"Czy jeste", sAcute, " gotowy do zam", oAcute, "wienia? Czy si", eOgonek,
               " zdecydowa", lStroke, "e", sAcute, " co by", sAcute, " chcia", lStroke, "?"}},
             {"Would you like anything to drink with your meal?",
              {"Czy chcia", lStroke, "by", sAcute, " co", sAcute, " do picia z twoim posi", lStroke,
               "kiem?"}},
             {"Can I recommend the chef's special?",
              {"Czy mog", eOgonek, " zarekomendowa", cAcute, " specjalno", sAcute, cAcute,
               " szefa?"}},
             {"Could you give us a couple more minutes? We really can't decide.",
              {"Czy mo", zDot, "esz nam da", cAcute, " kilka wi", eOgonek, "cej minut? My naprawd",
               eOgonek, " nie umiemy si", eOgonek, " zdecydowa", cAcute, "."}},
         }},
        {"SHOPPING",
         "KUPOWANIE",
         5,
         {
             {"Excuse me, how much does it cost?  It costs $50. That is too expensive!",
              {"Przepraszam bardzo, ile to kosztuje?  To kosztuje $50. To jest za drogo!"}},
             {"Are you being helped? No, but I am just browsing.",
              {"Czy jest Pan obs", lStroke, "ugiwany? Nie, ale ja tylko ogl", aOgonek, "dam."}},
             {"Do you have these shoes in size nine? Yes, I do.",
              {"Czy masz te buty w rozmiarze dziewi", aOgonek, "tym? Tak, mam."}},
             {"Do you have change for a dollar, I need four quarters. Sorry, I am out of quarters.",
              {"Czy mo", zDot, "esz mi zmieni", cAcute, " jednego dolara? Ja potrzeb", oAcute, "j",
               eOgonek, " cztery ", cAcute, "wiartki. Niestety nie mam ", cAcute, "wiartek."}},
             {"You can always run to the discount stores whenever you're out of something you need "
              "right away.",
              {"Kiedy nie masz czego", sAcute, " czego potrzebujesz natychmiast to zawsze mo", zDot,
               "esz polecie", cAcute, " do sklepu zni", zDot, "kowego."}},
         }},
        {"EMOTIONS",
         "EMOCJE",
         9,
         {
             {"You look concerned. What's on your mind?",
              {"Wygl", aOgonek, "dasz zatroskany. Co ci", eOgonek, " gn", eOgonek, "bi?"}},
             {"Even the mention of his name starts me fuming. I can't stand him any longer.",
              {"Nawet wzmiana jego imienia mnie denerwuje. Nie mog", eOgonek, " go wi", eOgonek,
               "cej znie", sAcute, cAcute, "."}},
             {"I've got to quiet down and get focused.",
              {"Musz", eOgonek, " si", eOgonek, " uspokoi", cAcute, " i skoncentrowa", cAcute,
               "."}},
             {"He's obnoxious! It's best just to forgive and forget.",
              {"On jest wstr", eOgonek, "tny! Lepiej po prostu przebaczy", cAcute, " i zapomnie",
               cAcute, "."}},
             {"We're not seeing each other any more. There's plenty of fish in the sea, so to "
              "speak.",
              {"My nie widujemy si", eOgonek, " wi", eOgonek, "cej. Tam jest du", zDot,
               "o ryb w morzu, ", zDot, "e tak powiem."}},
             {"What should I do now? First of all, you should take it easy. I really appreciate "
              "your advice.",
              {"Co ja powinienem teraz zrobi", cAcute, "? Przede wszystkim, to si", eOgonek,
               "e uspok", oAcute, "j. Naprawd", eOgonek, " doceniam twoj", aOgonek, " rad", eOgonek,
               "."}},
             {"I was going to apologize but you have intimidated me, so I won't.",
              {"Mia", lStroke, "m zamiar Ci", eOgonek, " przeprosi", cAcute,
               ", ale ty mnie wystraszy", lStroke, "e", sAcute, ", tak ", zDot, "e Ci", eOgonek,
               " nie przeprosz", eOgonek, "."}},
         }},
        {"MEMORY",
         "PAMIEC",
         10,
         {
             {"It simply slipped my mind. I can't remember it right now.",
              {"Po prostu wypad", lStroke, "o mi to z g", lStroke, "owy. Nie mog", eOgonek,
               " sobie teraz tego przypomnie", cAcute, "."}},
             {"I was locked out of my apartment last night.",
              {"Ja by", lStroke, "em zamkni", eOgonek, "ty na zewn", aOgonek,
               "trz mojego apartamentu ostatniej nocy."}},
             {"Let's back up.  Where was I yesterday?",
              {"Powr", oAcute, cAcute, "my z powrotem. Gdzie ja by", lStroke, "em wczoraj?"}},
             {"I see something and it reminds me of something else I've forgotten.",
              {"Ja co", sAcute, " widz", eOgonek, " i to mi przypomina o czym", sAcute,
               " innym czego zapomnia", lStroke, "em."}},
         }},
        {"TIME",
         "CZAS",
         12,
         {
             {"Excuse me, what time is it? It's quarter after two.",
              {"Przepraszam, kt", oAcute, "ra jest godzina? Jest kwadrans po drugiej."}},
             {"My alarm clock didn't go off this morning.",
              {"M", oAcute, "j budzik nie zaalarmowa", lStroke, " dzisjaj rano."}},
             {"I always forget to turn the clock back one hour.",
              {"Ja zawsze zapomn", eOgonek, " przestawi", cAcute, " zegar godzin", eOgonek,
               " do ty", lStroke, "u."}},
             {"My watch always gains ten minutes a day.",
              {"M", oAcute, "j zegarek ", sAcute, "pieszy si", eOgonek, " dziesi", eOgonek, cAcute,
               " minut dziennie."}},
             {"Every day I set my clock ahead five minutes.",
              {"Ka", zDot, "dego dnia ustawiam m", oAcute, "j zegarek pi", eOgonek, cAcute,
               " minut do przodu."}},
             {"He gets up at 7:00AM because school begins at 9:00AM. Classes are over at 3:00PM.",
              {"On wstaje o 7 rano poniewa", zDot, " lekcje zaczynaj", aOgonek, " si", eOgonek,
               " o 9 rano. Wyk", lStroke, "ady si", eOgonek, " ko", nAcute, "cz", aOgonek,
               " o 3 po po", lStroke, "udniu."}},
         }},
        {"HEALTH",
         "ZDROWIE",
         7,
         {
             {"I think I'm running a temperature. Do you have anything for a cold?",
              {"My", sAcute, "l", eOgonek, " ", zDot, "e mam temperatur", eOgonek,
               ". Czy masz cokolwiek przeciwko przezi", eOgonek, "bieniu?"}},
             {"Many people catch cold in the winter. I caught a cold last week.",
              {"Du", zDot, "o ludzi przezi", eOgonek, "bia si", eOgonek, " zim", aOgonek, ". Ja z",
               lStroke, "apa", lStroke, "em gryp", eOgonek, " w zesz", lStroke, "ym tygodniu."}},
             {"I didn't sleep a wink last night. I was all over the bed.",
              {"Nie zmru", zDot, "y", lStroke, "em oka ostatniej nocy. Kr", eOgonek, "ci", lStroke,
               "em si", eOgonek, " po ca", lStroke, "ym ", lStroke, oAcute, zDot, "ku."}},
             {"This tooth is killing me. I think I need to go to the dentist.",
              {"Ten z", aOgonek, "b mnie zabija. My", sAcute, "l", eOgonek, " ", zDot, "e musz",
               eOgonek, " i", sAcute, cAcute, " do dentysty."}},
             {"His snoring is getting worse and worse.",
              {"Jego chrapanie robi si", eOgonek, " gorsze i gorsze."}},
         }},
        {"ON THE PHONE",
         "TELEFONOWANIE",
         4,
         {
             {"May I speak to Mr Snow, please? May I ask who's calling? This is John speaking.",
              {"Czy mog", eOgonek, " rozmawia", cAcute, " z Panem ", SAcute, "niegiem? Czy mog",
               eOgonek, " zapyta", cAcute, " kto dzwoni? To jest John."}},
             {"I'm afraid Mr Snow is out of the office today. Would you like to leave a message?",
              {"Obawiam si", eOgonek, " ", zDot, "e Pan ", SAcute,
               "nieg nie jest w biurze dzisiaj. Czy chcia", lStroke, "by", sAcute, " zostawi",
               cAcute, " wiadomo", sAcute, cAcute, "?"}},
             {"Could you ask him to call me back? Someone is on the other line. Could you hold on "
              "for a minute?",
              {"Czy mo", zDot, "esz mu powidzie", cAcute, " ", zDot, "eby do mnie oddzwoni",
               lStroke, "? Kto", sAcute, " jest na drugiej linji. Czy mo", zDot, "esz poczeka",
               cAcute, " minut", eOgonek, "?"}},
             {"Does he have your number? I'm sorry, I can't hear you very well. Could you speak "
              "up, please?",
              {"Czy on ma tw",
               oAcute,
               "j numer? Przepraszam ale nie s",
               lStroke,
               "ysz",
               eOgonek,
               " Ci",
               eOgonek,
               " dobrze. Czy mo",
               zDot,
               "esz m",
               oAcute,
               "wi",
               cAcute,
               " troch",
               eOgonek,
               " g",
               lStroke,
               "o",
               sAcute,
               "niej?"}},
             {"I'm sorry, I'm not sure I understand. Would you mind explaining it again, please?",
              {"Nie jestem pewny czy dobrze zrozumia", lStroke, "em. Nie masz nic przeciwko wyja",
               sAcute, "nieniu mi tego jeszcze raz?"}},
         }},
        {"TRAFFIC",
         "RUCH ULICZNY",
         11,
         {
             {"My car broke down. It turned out to be a piece of junk.",
              {"M", oAcute, "j samoch", oAcute, "d si", eOgonek, " zepsu", lStroke, ". Okaza",
               lStroke, "o si", eOgonek, " ", zDot, "e jest on kup", aOgonek, " z", lStroke,
               "omu."}},
             {"Traffic was bumper to bumper and was brought to a standstill.",
              {"Ruch uliczny by", lStroke, " zderzak ko", lStroke, "o zderzaka i przemieni",
               lStroke, " si", eOgonek, " w zast", oAcute, "j."}},
             {"I thought I could make a right turn here.",
              {"My", sAcute, "la", lStroke, "em ", zDot, "e mog", eOgonek, " skr", eOgonek, "ci",
               cAcute, " tutaj w prawo."}},
             {"You ran through the red light.",
              {"Przejecha", lStroke, "e", sAcute, " na czerwonym ", sAcute, "wietle."}},
             {"You will need to get off the highway at Exit 12.",
              {"Powiniene", sAcute, " wyjecha", cAcute, " z autostrady na wyj", sAcute, "ciu 12."}},
         }},
        {"HOUSING",
         "MIESZKANIE",
         6,
         {
             {"My kitchen sink is clogged! What is wrong with the drain?",
              {"M", oAcute, "j zlew kuchenny jest zapchany. Co jest zepsute z tym odp", lStroke,
               "ywem?"}},
             {"My water faucet is dripping badly now.",
              {"M", oAcute, "j kurek wodny bardzo cieknie teraz."}},
             {"Don't you have air-conditioning in your apartment?",
              {"Czy nie masz wentylacji w twoim apartamencie?"}},
             {"Can I open a window and get some fresh air in here?",
              {"Czy mog", eOgonek, " otworzy", cAcute, " okno i przewietrzy", cAcute, " troch",
               eOgonek, " tutaj?"}},
         }},
        {"PERSONAL INFO",
         "DANE PERSONALNE",
         2,
         {
             {"What is your name? My name is John. How old are you? I am 23 years old.",
              {"Jak si", eOgonek, " nazywasz? Mam na imi", eOgonek,
               " John. Ile masz lat? Mam 23 lata."}},
             {"Where do you live?  I live in Warsaw. For how long? For 1 year.",
              {"Gdzie ty mieszkasz?  Ja mieszkam w Warszawie. Jak d", lStroke, "ugo? 1 rok."}},
             {"Where were you born? I was born in Krakow. When? On January first 1976.",
              {"Gdzie si", eOgonek, " urodzi", lStroke, "e", sAcute, "? Urodzi", lStroke, "em si",
               eOgonek, " w Krakowie. Kiedy? Pierwszego Stycznia 1976 roku."}},
             {"Where do you work? I work at a bakery. What do you do? I bake bread.",
              {"Gdzie pracujesz? Pracuj", eOgonek, " w piekarni. Co robisz? Piek", eOgonek,
               " chleb."}},
         }},
        {"TRAVEL",
         "PODROZ",
         3,
         {
             {"What would you do if you were a millionaire?  I would travel around the World.",
              {"Co by", sAcute, " zrobi", lStroke, " gdyby", sAcute, " by", lStroke,
               " milionerem?  Ja bym podr", oAcute, zDot, "owa", lStroke, " dooko", lStroke, "a ",
               sAcute, "wiata."}},
             {"Which country would you visit first and by what mean of transportation?",
              {"Kt", oAcute, "remu krajowi by", sAcute, " z", lStroke, "o", zDot, "y", lStroke,
               " wizyt", eOgonek, " najpierw i jakim ", sAcute, "rodkiem transportu?"}},
             {"First I would go to Poland by plane and then to Germany by train.",
              {"Najpierw polecia", lStroke, "bym do Polski samolotem i potem pojecha", lStroke,
               "bym poci", aOgonek, "giem do Niemiec."}},
             {"I will spend at least a week in Warsaw if I go to Poland.",
              {"Sp", eOgonek, "dz", eOgonek, " przynajmniej tydzie", nAcute, " w Warszawie je",
               zDot, "eli pojad", eOgonek, " do Polski."}},
             {"Would you prefer a seat by the window? Yes, I would. I would really enjoy it.",
              {"Czy preferujesz siedzenie przy oknie? Tak, preferuj", eOgonek, ". Naprawd", eOgonek,
               " by mnie to ucieszy", lStroke, "o."}},
             {"What would you like to eat, chicken or beef? Chicken please, my stomach is a little "
              "bit sensitive.",
              {"Co chcia", lStroke, "by", sAcute, " do jedzenia, kurczaka albo wo", lStroke,
               "owe? Kurczaka poprosz", eOgonek, ". M", oAcute, "j ", zDot, "o", lStroke, aOgonek,
               "dek jest troch", eOgonek, " delikatny."}},
         }},
    };
}

}  // namespace

// The table lists nine capitals and then the same nine letters in lower case. Its order has to
// follow the values of Glyph, because the glyph's value is used directly as the index, and the
// value must be below kGlyphCount to stay inside the array.
char32_t letterOf(Glyph glyph) {
    static constexpr std::array<char32_t, kGlyphCount> letters{
        U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ź', U'Ż',
        U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ź', U'ż',
    };
    return letters[static_cast<std::size_t>(glyph)];
}

// Runs are appended character by character, each char widened to one char32_t, which gives the
// intended letters because runs are plain ASCII. For example {"G", lStroke, oAcute, "wna?"}
// becomes G, then the letters of the two glyphs, then wna?, seven characters in all. An empty line
// gives an empty string.
std::u32string sentenceOf(const PolishLine& line) {
    std::u32string sentence;
    for (const LineSegment& segment : line) {
        if (segment.isGlyph()) {
            sentence += letterOf(segment.glyph());
        } else {
            sentence.append(segment.run().begin(), segment.run().end());
        }
    }
    return sentence;
}

// Position counts from 0 but the suffix starts at 2: the first phrase has no suffix and the second
// gets _2, so no name ends in _1. For example, English with audio number 8 at position 0 gives
// WE8.wav, and Polish with audio number 8 at position 2 gives WP8_3.wav.
std::string recordingName(Language language, int audioNumber, int position) {
    std::string name = language == Language::English ? "WE" : "WP";
    name += std::to_string(audioNumber);
    if (position > 0) {
        name += "_" + std::to_string(position + 1);
    }
    return name + ".wav";
}

// The catalogue is a function-local static, so it is built on the first call and, by the
// language's rules, only once even when several threads call at the same time. Callers get a
// reference that stays valid until the program ends.
const PhraseCatalogue& PhraseCatalogue::instance() {
    static const PhraseCatalogue catalogue;
    return catalogue;
}

// catalogueText returns a new vector whose life the range loop extends to the end of the loop.
// Nothing reads that vector afterwards, so the Polish lines can be moved out of it. The Topic
// fields are filled in their declared order, with an empty phrase list that the inner loop fills.
PhraseCatalogue::PhraseCatalogue() {
    // index numbers the topics 0, 1, 2 and so on in table order.
    int index = 0;
    for (TopicText& text : catalogueText()) {
        Topic topic{index++, text.englishCaption, text.polishCaption, text.audioNumber, {}};
        // position restarts at 0 for each topic, so every topic's first phrase has position 0.
        int position = 0;
        for (PhraseText& phrase : text.phrases) {
            // Both recording names come from the same audio number and position, so a phrase's
            // English and Polish recordings differ only in the WE or WP prefix.
            topic.Phrases.push_back(Phrase{
                position,
                recordingName(Language::English, topic.AudioNumber, position),
                recordingName(Language::Polish, topic.AudioNumber, position),
                phrase.english,
                std::move(phrase.line),
            });
            ++position;
        }
        // The topic is moved into topics_, so its phrase list is not copied.
        topics_.push_back(std::move(topic));
    }
}

}  // namespace quelvar::tutor
