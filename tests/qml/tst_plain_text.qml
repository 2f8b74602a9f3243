import QtQuick
import QtQuick.Controls
import QtTest
import Numerology

// Every text the app shows, on every tab and page, is drawn as plain text: markup in a
// translation, a service answer or the user's own input is shown as written and fetches nothing.
TestCase {
    id: testCase

    // Our own texts that are meant to be rich, by objectName: none today.
    readonly property var ownRichTexts: []
    property int controls: 0
    readonly property var sources: ["person", "second", "mobile", "business", "registry", "help",
                                    "catalog", "share"]

    // Markup naming an image of its own for each place it comes from, so a fetch names its place.
    function markup(source) {
        return "<img src=\"" + TestSupport.serverBase() + "/" + source
               + ".png\" width=\"40\" height=\"40\"><b>x</b>"
    }

    // Each as "objectName (type): text", one a line, so a failure names them.
    function offenders() {
        return TestSupport.nonPlainTexts(testCase).filter(t => ownRichTexts.indexOf(t.split(" (")[0]) < 0).join("\n")
    }

    function registry(emoji) {
        return JSON.stringify({ apps: [
            { id: "numerology", name: "Numerology", emoji: "🔢", scheme: "s", package: "p" },
            { id: "vastu", name: "<b>Vastu</b>", emoji: emoji, scheme: "s", package: "p",
              about: "<i>" + markup("registry") + "</i>" }
        ] })
    }

    name: "PlainText"
    when: windowShown
    visible: true
    width: 1000
    height: 760

    Component { id: shellComponent; HomeShell {} }
    Component { id: appsComponent; TaviAppsPage {} }
    Component { id: helpComponent; TaviHelpPage {} }
    Component { id: editorComponent; PersonEditor {} }
    Component { id: shareComponent; ShareDialog {} }
    Component { id: pickerComponent; DatePicker {} }
    Component { id: spellingComponent; SpellingDialog {} }
    Component { id: richComponent; Text { textFormat: Text.RichText } }

    // Markup everywhere outside data reaches the screen: the person and the inputs, the
    // registry, the stored help topics and every translation of the language shown.
    function init() {
        App.store.resetAll()
        App.store.setActiveIso(markup("person") + " Asha", "1990-08-15")
        App.store.setCompatIso(markup("second"), "1992-02-03")
        App.store.setMobile(markup("mobile"))
        App.store.setBusiness(markup("business"))
        App.store.savePerson()
        verify(TestSupport.applyRegistry(registry(markup("registry"))))
        const help = markup("help")
        TestSupport.setPreference("tavi.help.topics", JSON.stringify([
            { id: "m", icon: help, title: help, summary: help, purpose: help,
              steps: [help], flow: [help], tips: [help] }
        ]))
        App.setLang("en")
        TestSupport.useMarkedCatalog("hi", markup("catalog"))
        App.setLang("hi")
    }
    function cleanup() {
        TestSupport.useMarkedCatalog("", "")
        App.setLang("en")
        App.store.resetAll()
    }

    // Nothing on screen fetched the markup's image, though a rich text with an image is fetched
    // (a fresh address each time, so the server's count is this call's alone).
    function verifyNothingFetched() {
        const control = "/control-" + (++controls) + ".png"
        createTemporaryObject(richComponent, testCase,
                              { text: "<img src=\"" + TestSupport.serverBase() + control + "\">" })
        tryVerify(() => TestSupport.requestsFor(control) > 0)
        for (const source of sources)
            compare(TestSupport.requestsFor("/" + source + ".png"), 0, source)
    }

    function test_everyTab() {
        const s = createTemporaryObject(shellComponent, testCase, { width: testCase.width, height: testCase.height })
        for (let i = 0; i < 8; ++i) {
            s.currentIndex = i
            waitForRendering(s)
            compare(offenders(), "", "tab " + i)
        }
        // A tooltip, as hovering the language button shows it.
        findChild(s, "languageTipMaker").shown = true
        const tip = findChild(s, "languageTip")
        tryVerify(() => tip.opened)
        compare(offenders(), "", "tooltip")
        // The language menu and the overflow menu.
        mouseClick(findChild(s, "languageButton"))
        tryVerify(() => findChild(s, "languageMenu").opened)
        compare(offenders(), "", "language menu")
        findChild(s, "languageMenu").close()
        mouseClick(findChild(s, "overflowButton"))
        tryVerify(() => findChild(s, "resetItem").visible)
        compare(offenders(), "", "overflow menu")
        verifyNothingFetched()
    }

    function test_pages_data() {
        return [
            { tag: "family apps page" },
            { tag: "update dialog" },
            { tag: "help page" },
            { tag: "contact dialog" },
            { tag: "person editor" },
            { tag: "date picker" },
            { tag: "share dialog" },
            { tag: "spelling suggestions" }
        ]
    }
    function test_pages(data) {
        let popup
        if (data.tag === "family apps page" || data.tag === "update dialog") {
            const page = createTemporaryObject(appsComponent, testCase)
            page.show()
            tryVerify(() => page.opened && Family.loaded)
            popup = data.tag === "family apps page" ? page : findChild(page, "updateDialog")
            if (popup !== page)
                popup.open()
        } else if (data.tag === "help page" || data.tag === "contact dialog") {
            const page = createTemporaryObject(helpComponent, testCase)
            page.show()
            tryVerify(() => page.opened && Help.topics.length > 0)
            popup = data.tag === "help page" ? page : findChild(page, "contactDialog")
            if (popup !== page)
                popup.open()
        } else if (data.tag === "person editor") {
            popup = createTemporaryObject(editorComponent, testCase)
            popup.openFor()
        } else if (data.tag === "date picker") {
            popup = createTemporaryObject(pickerComponent, testCase)
            popup.openAt("1990-08-15")
        } else if (data.tag === "spelling suggestions") {
            // The person's name holds the markup, so every suggested spelling does too.
            popup = createTemporaryObject(spellingComponent, testCase)
            popup.openFor(App.store.name, App.store.dobIso, 0)
            verify(popup.suggestions.length > 0)
            popup.picked = [0]
        } else {
            popup = createTemporaryObject(shareComponent, testCase)
            popup.showText(markup("share"), markup("share"))
        }
        tryVerify(() => popup.opened)
        waitForRendering(popup.contentItem)
        compare(offenders(), "")
        verifyNothingFetched()
    }

    // A registry emoji holding markup is shown as the characters it is, and its image is never
    // fetched; the same markup in a rich text does fetch, so the server would have seen it.
    function test_registryEmojiWithMarkup() {
        const emoji = "<img src=\"" + TestSupport.serverBase() + "/emoji.png\">"
        verify(TestSupport.applyRegistry(registry(emoji)))
        const page = createTemporaryObject(appsComponent, testCase)
        page.show()
        tryVerify(() => page.opened && Family.loaded)
        const shown = findChild(findChild(page.contentItem, "app_vastu"), "appEmoji")
        compare(shown.text, emoji)
        compare(shown.textFormat, Text.PlainText)
        verify(shown.visible)
        waitForRendering(shown)
        verifyNothingFetched()
        compare(TestSupport.requestsFor("/emoji.png"), 0)
    }
}
