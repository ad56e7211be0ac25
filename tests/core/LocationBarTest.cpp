#include "location/LocationBar.h"

#include "library/History.h"
#include "preferences/Preferences.h"
#include "storage/InMemoryStore.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nimb::LocationBar {

void PrintTo(const Destination& destination, std::ostream* out) {
    *out << "Destination(" << static_cast<int>(destination.kind);
    if (destination.url) *out << ", " << destination.url->string();
    *out << ")";
}

namespace {

const std::string ddg = "https://lite.duckduckgo.com/lite/?q=";

Destination load(std::string_view address) {
    auto url = Url::parse(address);
    EXPECT_TRUE(url) << address;
    return url ? Destination::load(*url) : Destination::nowhere;
}

TEST(LocationBar, resolvesTypedText) {
    for (const auto& [text, expected] : std::initializer_list<std::pair<std::string, Destination>>{
             // Nothing, and the browser's own pages, named exactly.
             {"", Destination::nowhere},
             {"  \t\n ", Destination::nowhere},
             {"about:home", Destination::home},
             {"  about:bookmarks\n", Destination::bookmarks},
             {"about:history", Destination::history},
             {"about:reports", Destination::savedReports},
             {"About:History", load(ddg + "About%3AHistory")},
             // Addresses with a navigable scheme load as parsed.
             {"https://example.org/a?b=c#d", load("https://example.org/a?b=c#d")},
             {"file:///tmp/page.html", load("file:///tmp/page.html")},
             // Hosts without a scheme get https, this machine gets http.
             {"example.org", load("https://example.org")},
             {"1.5", load("https://1.5")},
             {"bücher.de", load("https://b%C3%BCcher.de")},
             {"localhost", load("http://localhost")},
             {"localhost:8080/x", load("http://localhost:8080/x")},
             {"127.0.0.1:3000/api", load("http://127.0.0.1:3000/api")},
             {"[::1]:8080", load("http://[::1]:8080")},
             // Not loopback, but still dotted hosts.
             {"127.0.0.256", load("https://127.0.0.256")},
             // Searched: other schemes, phrases, single words, broken hosts.
             {"ftp://example.org", load(ddg + "ftp%3A%2F%2Fexample%2Eorg")},
             {"hello example.org", load(ddg + "hello%20example%2Eorg")},
             {"example.org\tpath", load(ddg + "example%2Eorg%09path")},
             {"example.org.", load(ddg + "example%2Eorg%2E")},
             {"localhost:abc", load(ddg + "localhost%3Aabc")},
         }) {
        EXPECT_EQ(resolve(text, SearchEngine::ddgLite), expected) << text;
    }
}

TEST(LocationBar, searchesWithTheChosenEngineOrGoesNowhere) {
    EXPECT_EQ(resolve("cats and dogs", SearchEngine::google),
              load("https://www.google.com/search?q=cats%20and%20dogs"));
    EXPECT_EQ(resolve("cats and dogs", SearchEngine::none), Destination::nowhere);
    EXPECT_EQ(resolve("example.org", SearchEngine::none), load("https://example.org"));
    EXPECT_EQ(resolve("about:home", SearchEngine::none), Destination::home);
    // The preferences resolve with the engine they hold.
    Preferences prefs(std::make_unique<InMemoryStore>());
    prefs.setSearchEngine(SearchEngine::marginalia);
    EXPECT_EQ(prefs.resolve("cats"), load("https://search.marginalia.nu/search?query=cats"));
}

// Three views of a text: its resting label, its canonical form and its host part.
TEST(LocationBar, restingLabelsCanonicalFormsAndHostParts) {
    for (const auto& [address, label] : std::initializer_list<std::pair<const char*, const char*>>{
             {"https://www.example.org/path?x=1#y", "example.org"},
             {"http://example.org:8080/a", "http://example.org:8080"},
             {"http://www.example.org/", "http://example.org"},
             {"https://example.org:0443/", "example.org:443"},
             {"https://user:secret@example.org/", "example.org"},
             {"https://[::1]:8443/x", "[::1]:8443"},
             {"https://b%C3%BCcher.de/", "bücher.de"},
             {"https://www./", "www."},
             {"  https://example.org/ \n", "example.org"},
             {"about:home", "about:home"},
             {"file:///tmp/page.html", "file:///tmp/page.html"},
             {" some words ", "some words"},
             {"   ", ""},
         }) {
        EXPECT_EQ(restingLabel(address), label) << address;
    }
    for (const auto& [address, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"http://WWW.Example.COM/", "http://example.com"},
             {"HTTPS://Example.com/Path/?Q=A#F", "https://example.com/Path/?Q=A#F"},
             {"https://example.com/?q=1", "https://example.com?q=1"},
             {"https://user@WWW.Example.com/a/", "https://user@example.com/a/"},
             {"https://BÜCHER.de/", "https://b%C3%BCcher.de"},
             {"http://[::1]:80/", "http://[::1]:80"},
             {"http://www./x", "http://www./x"},
             {"about:home", "about:home"},
             {"ftp://Example.com/", "ftp://Example.com/"},
             {"", ""},
         }) {
        EXPECT_EQ(canonical(address), expected) << address;
    }
    // Two spellings of one page meet.
    EXPECT_EQ(canonical("https://www.example.com/"), canonical("HTTPS://EXAMPLE.com"));
    for (const auto& [text, host] : std::initializer_list<std::pair<const char*, const char*>>{
             {"example.org/x", "example.org"},
             {"//Example.ORG/x", "example.org"},
             {"localhost:8080/x", "localhost"},
             {"[::1]:8080/x", "::1"},
             {"[::1", "[:"},
             {"a:b:c", "a:b"},
             {"ftp://example.org", "ftp"},
             {"///", "///"},
             {"ÉCOLE.fr", "école.fr"},
             {"", ""},
         }) {
        EXPECT_EQ(hostPart(text), host) << text;
    }
}

TEST(LocationBar, loopbackAndHostLikeTexts) {
    for (const char* host : {"localhost", "LOCALHOST", "app.localhost", "::1", "0.0.0.0", "127.0.0.1",
                             "127.255.255.255", "127.0.0.001"})
        EXPECT_TRUE(isLoopback(host)) << host;
    for (const char* host :
         {"127.0.0.256", "127.0.1", "127.0.0.1.5", "127..0.1", "127.0.0.", "128.0.0.1", "127.0.0.-1",
          "127.0.0.+1", "127.0.0.1a", "localhost.", "mylocalhost", "::2", "", "127.0.0.99999999999999999999"})
        EXPECT_FALSE(isLoopback(host)) << host;

    for (const char* text : {"example.org", "a.b.c", "1.5", "example.org:8080", "example.org/path",
                             "//example.org", "bücher.de"})
        EXPECT_TRUE(looksLikeHost(text)) << text;
    for (const char* text : {"example", ".com", "example.", "a..b", "hello world.org", "exa\u00A0mple.org",
                             "ftp://example.org", "", "/.", "about:blank"})
        EXPECT_FALSE(looksLikeHost(text)) << text;
}

// Whatever arrives in the field, nothing crashes and nothing takes more than linear time.
TEST(LocationBar, hostileInputs) {
    std::vector<std::string> inputs = {
        std::string(1 << 20, 'a'),
        std::string(1 << 20, '.'),
        std::string(1 << 20, '/'),
        std::string(1 << 20, ':'),
        std::string(1 << 20, '['),
        std::string(1 << 20, '%'),
        "https://" + std::string(1 << 20, 'x') + ".org/",
        "http://[" + std::string(1 << 20, ':') + "]/",
        std::string(1 << 19, '\xFF') + "\xC3",
        std::string("a\0b.org", 7),
        "\x01\x02\x7F.\x1B[31m",
        "\xE2\x80\xAE.com",
        "http://%zz/",
    };
    std::string dots;
    for (int i = 0; i < (1 << 18); ++i)
        dots += "127.";
    inputs.push_back(dots);
    for (const auto& input : inputs) {
        auto destination = resolve(input, SearchEngine::ddgLite);
        EXPECT_EQ(destination.url.has_value(), destination.kind == Destination::Kind::url);
        (void)restingLabel(input);
        (void)canonical(input);
        (void)hostPart(input);
        (void)isLoopback(input);
        (void)looksLikeHost(input);
        (void)History::completion(input, {{"https://www.example.org/", "", Date{1}, 3}});
    }
}

} // namespace
} // namespace nimb::LocationBar

namespace nimb {
namespace {

std::vector<Visit> oneVisit(std::string address) {
    return {{std::move(address), "Title", Date{1.7e9}, 1}};
}

TEST(Completion, completesFromTheFormsOfAnAddress) {
    auto visits = oneVisit("https://www.example.com/");
    for (const auto& [typed, completed] : std::initializer_list<std::pair<const char*, std::string>>{
             {"exa", "example.com/"},
             {"EXA", "EXAmple.com/"},
             {"www", "www.example.com/"},
             {"https://w", "https://www.example.com/"},
         }) {
        EXPECT_EQ(History::completion(typed, visits), completed) << typed;
    }
    // A whole known form adds nothing; nor does what begins no form.
    for (const char* typed :
         {"example.com/", "https://www.example.com/", "http://w", "xample", "", "ex a", "about:"})
        EXPECT_EQ(History::completion(typed, visits), std::nullopt) << typed;
    EXPECT_EQ(History::completion("exa", {}), std::nullopt);
    // The http scheme is a form too.
    EXPECT_EQ(History::completion("http://e", oneVisit("http://example.com/a")), "http://example.com/a");

    // Characters are counted, not bytes, and combining marks stay with their letter.
    EXPECT_EQ(History::completion("É", oneVisit("https://école.fr/")), "École.fr/");
    EXPECT_EQ(History::completion("例", oneVisit("https://例え.jp/")), "例え.jp/");
    EXPECT_EQ(History::completion("例え.jp/", oneVisit("https://例え.jp/")), std::nullopt);
    EXPECT_EQ(History::completion("cafe\xCC\x81", oneVisit("https://cafe\xCC\x81.fr/")), "cafe\xCC\x81.fr/");
}

TEST(Completion, walksVisitsInRankOrder) {
    std::vector<Visit> visits = {
        {"https://alpha.org/a-much-longer-path", "", Date{100}, 5},
        {"https://alpha.org/short", "", Date{100}, 5},
        {"https://alpha.org/other", "", Date{200}, 5},
        {"https://alpha.org/", "", Date{300}, 2},
    };
    // Most visits, then shorter, then more recent.
    EXPECT_EQ(History::completion("al", visits), "alpha.org/other");
    visits[2].visits = 4;
    EXPECT_EQ(History::completion("al", visits), "alpha.org/short");
    visits[1].visits = 1;
    EXPECT_EQ(History::completion("al", visits), "alpha.org/a-much-longer-path");
    // A known address typed in full wins over every longer one.
    EXPECT_EQ(History::completion("alpha.org/", visits), std::nullopt);

    // Full ties keep stored order.
    std::vector<Visit> tied = {{"https://b.org/1", "", Date{5}, 1}, {"https://b.org/2", "", Date{5}, 1}};
    EXPECT_EQ(History::completion("b", tied), "b.org/1");
    std::swap(tied[0], tied[1]);
    EXPECT_EQ(History::completion("b", tied), "b.org/2");
}

TEST(Completion, formsMostStrippedFirst) {
    using Forms = std::vector<std::string>;
    EXPECT_EQ(History::forms("https://www.a.org/"), (Forms{"a.org/", "www.a.org/", "https://www.a.org/"}));
    EXPECT_EQ(History::forms("HTTP://WWW.a.org"), (Forms{"a.org", "WWW.a.org", "HTTP://WWW.a.org"}));
    EXPECT_EQ(History::forms("www.a.org"), (Forms{"a.org", "www.a.org"}));
    EXPECT_EQ(History::forms("file:///x"), (Forms{"file:///x"}));
    EXPECT_EQ(History::forms(""), (Forms{""}));
}

// Preferences completes straight from the stored rows; it must answer as the visits they read as.
TEST(Completion, storedRowsCompleteAsTheVisitsTheyReadAs) {
    Pairs stored = {
        {"https://example.com/", "", "100", "1"},
        {"https://example.com/skipped", "", " 100", "9"}, // unreadable date: not a visit
        {"https://exact.org/", "", "x", "1"},             // not a visit, so typing it still completes
        {"https://exact.org/more", "", "50", "2"},
        {"https://zero.org/a", "", "10", "0"}, // counts below 1 read as 1
        {"https://zero.org/b", "", "20", "-4"},
        {"https://short.org/"},
        {"https://example.com/most", "", "5", "+7", "extra"},
        {"https://example.com/no-count", "", "5", ""},
    };
    auto visits = StoredRecords::decodeVisits(stored);
    for (const char* typed : {"e", "exam", "example.com/", "example.com/s", "example.com/n", "exact.org/",
                              "zero", "https://", "s", "HTTPS://Z", "nothing", "about:x"})
        EXPECT_EQ(History::completionFromStored(typed, stored), History::completion(typed, visits)) << typed;
    EXPECT_EQ(History::completionFromStored("e", stored), "example.com/most");
    EXPECT_EQ(History::completionFromStored("exact.org/", stored), "exact.org/more");
    EXPECT_EQ(History::completionFromStored("zero", stored), "zero.org/b");
    EXPECT_EQ(History::completionFromStored("s", stored), std::nullopt);
    EXPECT_EQ(History::completionFromStored("example.com/", stored), std::nullopt);
}

TEST(Completion, preferencesCompleteOnlyWhileRememberingHistory) {
    Preferences prefs(std::make_unique<InMemoryStore>());
    EXPECT_EQ(History::completion(prefs, "exa"), std::nullopt);
    prefs.setHistory(oneVisit("https://www.example.com/"));
    EXPECT_EQ(History::completion(prefs, "exa"), "example.com/");
    prefs.setRememberHistory(false);
    EXPECT_EQ(History::completion(prefs, "exa"), std::nullopt);
    EXPECT_EQ(History::completion(prefs, "www"), std::nullopt);
}

} // namespace
} // namespace nimb
