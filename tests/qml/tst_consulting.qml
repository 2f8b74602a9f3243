import QtQuick
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "ConsultingTabs"
    when: windowShown
    visible: true
    width: 900
    height: 800

    Component { id: numbers; NumbersScreen { width: 900; height: 800 } }
    Component { id: compat; CompatibilityScreen { width: 900; height: 800 } }
    Component { id: remedies; RemediesScreen { width: 900; height: 800 } }
    Component { id: tools; ToolsScreen { width: 900; height: 800 } }
    Component {
        id: spyComponent

        SignalSpy {}
    }

    function init() {
        App.store.resetAll()
        App.setLang("en")
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (const c of text)
            keyClick(c)
    }

    function test_mobileResultNeedsADigit_data() {
        return [
            { text: "", shown: false },
            { text: "   ", shown: false },
            { text: "+", shown: false },
            { text: "abc", shown: false },
            { text: "+91 98765-43210", shown: true }
        ]
    }
    function test_mobileResultNeedsADigit(data) {
        const s = createTemporaryObject(numbers, testCase)
        const field = findChild(findChild(s, "mobileField"), "input")
        typeInto(field, data.text)
        compare(App.store.mobileInput, data.text)
        compare(findChild(s, "mobileResult").visible, data.shown)
    }

    function test_mobileAndBusinessResults() {
        const s = createTemporaryObject(numbers, testCase)
        typeInto(findChild(findChild(s, "mobileField"), "input"), "9876543210")
        compare(findChild(findChild(s, "mobileResult"), "resultDetail").text, "45  (10 digits)")
        compare(findChild(findChild(s, "mobileResult"), "resultExtra").text, "This number harmonises with your Driver.")
        typeInto(findChild(findChild(s, "businessField"), "input"), "2424")
        verify(!findChild(s, "businessResult").visible)
        compare(App.store.businessInput, "2424")
        typeInto(findChild(findChild(s, "businessField"), "input"), "Sunrise Traders")
        verify(findChild(s, "businessResult").visible)
        compare(findChild(findChild(s, "businessResult"), "resultDetail").text, "46  (Chaldean)")
    }

    function test_numbersFieldsFilledOnce() {
        App.store.setMobile("111")
        const s = createTemporaryObject(numbers, testCase)
        const field = findChild(findChild(s, "mobileField"), "input")
        compare(field.text, "111")
        App.store.setMobile("222")
        compare(field.text, "111")
    }

    function test_compatibilityWithADateOnly() {
        const s = createTemporaryObject(compat, testCase)
        verify(!findChild(s, "pickSavedPerson").visible)
        verify(findChild(s, "noSecondPerson").visible)
        App.store.setCompatIso("", "1992-01-01")
        verify(findChild(s, "resultCard").visible)
        compare(findChild(s, "resultCard").title, "Vira Budar + Person B")
        verify(findChild(s, "closingNote").visible)
    }

    function test_compatibilityNameIsTrimmedInTheStore() {
        const s = createTemporaryObject(compat, testCase)
        const field = findChild(findChild(s, "secondNameField"), "input")
        typeInto(field, "  Zoe ")
        compare(App.store.nameB, "Zoe")
        compare(field.text, "  Zoe ")
        App.store.setCompatIso(App.store.nameB, "1987-11-11")
        compare(findChild(s, "resultCard").title, "Vira Budar + Zoe")
        verify(!findChild(s, "closingNote").visible)
        // a second person born on the 11th keeps 11 and is compared as 2
        const driverFactor = s.result.factors[1]
        compare(driverFactor.b, 11)
        compare(driverFactor.s, 0.15)
    }

    // The visible texts under an item, in tree order.
    function shownTexts(item) {
        const out = []
        const walk = node => {
            if (!node.visible)
                return
            if (typeof node.text === "string" && node.text !== "")
                out.push(node.text)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(item)
        return out
    }

    function test_compatibilityPickSavedPerson() {
        App.store.setActiveIso("Asha", "1987-09-05")
        App.store.savePerson()
        App.store.setActiveIso("Vira Budar", "1990-08-15")
        const s = createTemporaryObject(compat, testCase)
        const button = findChild(s, "pickSavedPerson")
        verify(button.visible)
        mouseClick(button)
        const picker = findChild(s, "pickMenu")
        tryCompare(picker, "opened", true)
        const list = findChild(picker.contentItem, "peopleList")
        tryCompare(list, "count", 1)
        const row = findChild(list.contentItem, "person0")
        verify(row, "the saved person's row")
        compare(shownTexts(row), ["Asha · 05/09/1987"])
        mouseClick(row)
        tryCompare(picker, "opened", false)
        compare(App.store.nameB, "Asha")
        compare(App.store.dobBIso, "1987-09-05")
        compare(findChild(findChild(s, "secondNameField"), "input").text, "Asha")
    }

    function alignRow(s, key) {
        return findChild(s, "align_" + key)
    }
    function test_alignmentRows_data() {
        return [
            { key: "mobile", text: "+91 98765 43210", shown: true },
            { key: "mobile", text: "   ", shown: false },
            { key: "mobile", text: "call me", shown: false },
            { key: "vehicle", text: "HR26 AB 1234", shown: true },
            { key: "email", text: "   ", shown: false },
            { key: "email", text: "asha.rani85", shown: true },
            { key: "business", text: "@#!", shown: true }
        ]
    }
    function test_alignmentRows(data) {
        const s = createTemporaryObject(remedies, testCase)
        const row = alignRow(s, data.key)
        typeInto(findChild(findChild(row, "field"), "input"), data.text)
        compare(App.store.ids[data.key], data.text)
        compare(findChild(row, "result").visible, data.shown)
    }

    function test_digitsOnlyRowsIgnoreLetters() {
        const s = createTemporaryObject(remedies, testCase)
        typeInto(findChild(findChild(alignRow(s, "vehicle"), "field"), "input"), "HR26 AB 1234")
        // digits only: 2+6+1+2+3+4 = 18 -> 9, a lucky root of the default person
        compare(findChild(alignRow(s, "vehicle"), "rootBadge").number, 9)
        typeInto(findChild(findChild(alignRow(s, "email"), "field"), "input"), "HR26 AB 1234")
        // letters count too: 10 + 18 = 28 -> 1
        compare(findChild(alignRow(s, "email"), "rootBadge").number, 1)
    }

    function test_revisionRefill() {
        App.store.setActiveIso("Asha", "1987-09-05")
        App.store.setId("bank", "555")
        App.store.savePerson()
        App.store.setActiveIso("Vira Budar", "1990-08-15")
        App.store.setId("bank", "")
        const s = createTemporaryObject(remedies, testCase)
        const bank = findChild(findChild(alignRow(s, "bank"), "field"), "input")
        compare(bank.text, "")
        typeInto(bank, "12 ")
        compare(bank.text, "12 ")
        App.store.loadPersonAt(0)
        compare(bank.text, "555")
    }

    // Typing in an identifier changes the identifiers only: everything computed from the name or
    // the date of birth is left as it was, not worked out again.
    function test_typingLeavesNameAndDateResultsAlone() {
        App.store.setActiveIso("Vira Budar", "1990-08-15")
        const s = createTemporaryObject(remedies, testCase)
        const spies = ["luckyChanged", "correctionChanged", "karmicResultChanged", "remediesChanged"]
                .map(signalName => createTemporaryObject(spyComponent, testCase, { target: s, signalName: signalName }))
        const ids = createTemporaryObject(spyComponent, testCase, { target: App.store, signalName: "idsChanged" })
        const person = createTemporaryObject(spyComponent, testCase, { target: App.store, signalName: "personChanged" })
        typeInto(findChild(findChild(alignRow(s, "mobile"), "field"), "input"), "98")
        compare(ids.count, 2)
        compare(person.count, 0)
        for (const spy of spies)
            compare(spy.count, 0, spy.signalName)
        // the same results do follow a change of the person
        App.store.setActiveIso("Asha", "1987-09-05")
        for (const spy of spies)
            compare(spy.count, 1, spy.signalName)
    }

    // Every field that edits a stored value is refilled when a whole person changes.
    function test_storedFieldsFollowTheNextPerson() {
        App.store.setActiveIso("Vira Budar", "1990-08-15")
        App.store.setMobile("98450 12345")
        App.store.setBusiness("Shree Traders")
        App.store.setCompatIso("Asha", "1987-09-05")
        const n = createTemporaryObject(numbers, testCase)
        const c = createTemporaryObject(compat, testCase)
        const mobile = findChild(findChild(n, "mobileField"), "input")
        const business = findChild(findChild(n, "businessField"), "input")
        const second = findChild(findChild(c, "secondNameField"), "input")
        compare(mobile.text, "98450 12345")
        compare(business.text, "Shree Traders")
        compare(second.text, "Asha")
        mobile.forceActiveFocus()
        mobile.cursorPosition = mobile.length
        keyClick("9")
        compare(mobile.text, "98450 123459")
        compare(App.store.mobileInput, "98450 123459")
        verify(App.store.saveAndNext())
        compare(second.text, "")
        App.store.resetAll()
        compare(mobile.text, "")
        compare(business.text, "")
    }

    function test_saveAndNext() {
        const s = createTemporaryObject(remedies, testCase)
        const messages = createTemporaryObject(spyComponent, testCase, { target: App.messages, signalName: "message" })
        const editor = createTemporaryObject(spyComponent, testCase, { target: App, signalName: "editPersonRequested" })
        App.store.setId("mobile", "98")
        mouseClick(findChild(s, "saveAndNextButton"))
        verify(App.store.blank)
        compare(App.store.peopleCount, 1)
        compare(messages.count, 1)
        compare(messages.signalArguments[0][0], "Saved Vira Budar. Ready for the next person.")
        compare(editor.count, 1)
        compare(findChild(findChild(alignRow(s, "mobile"), "field"), "input").text, "")
    }

    function test_toolsPrompt() {
        const s = createTemporaryObject(tools, testCase)
        verify(findChild(s, "checkPrompt").visible)
        s.checkDob = "1990-08-15"
        verify(findChild(s, "checkPrompt").visible)
        findChild(s, "checkItemsField").text = "9876543210"
        verify(!findChild(s, "checkPrompt").visible)
        s.checkDob = ""
        verify(findChild(s, "checkPrompt").visible)
    }

    // A name in another script has no number, so nothing, not even "000", is lucky for it.
    function test_toolsNameWithoutLatinLetters() {
        const s = createTemporaryObject(tools, testCase)
        findChild(s, "checkItemsField").text = "000"
        findChild(findChild(s, "checkNameField"), "input").text = "ராமன்"
        compare(s.context.lucky, [])
        compare(s.context.nameRoot, null)
        verify(findChild(s, "checkPrompt").visible)
        verify(!findChild(s, "checkResults").visible)
        s.checkDob = "1990-08-15"
        verify(!findChild(s, "checkPrompt").visible)
        compare(s.context.lucky, [3, 5, 6, 9])
        verify(!findChild(s, "nameRootRow").visible)
    }

    function test_toolsLuckySet() {
        const s = createTemporaryObject(tools, testCase)
        findChild(s, "checkItemsField").text = "7\n  \n-- !!\nHR26 AB 1234"
        findChild(findChild(s, "checkNameField"), "input").text = "Vira Budar"
        compare(s.items, ["7", "-- !!", "HR26 AB 1234"])
        compare(s.context.lucky, [6, 7])
        verify(!findChild(s, "luckyRow").visible)
        verify(findChild(s, "nameRootRow").visible)
        s.checkDob = "1990-08-15"
        compare(s.context.lucky, [3, 5, 6, 9])
        verify(findChild(s, "luckyRow").visible)
        mouseClick(findChild(s, "clearCheck"))
        compare(findChild(findChild(s, "checkNameField"), "input").text, "")
        compare(s.checkDob, "")
        compare(s.items.length, 0)
    }

    function test_toolsListIsVirtualised() {
        const s = createTemporaryObject(tools, testCase)
        s.checkDob = "1990-08-15"
        const lines = []
        for (let i = 0; i < 5000; ++i)
            lines.push(String(9876500000 + i))
        findChild(s, "checkItemsField").text = lines.join("\n")
        const list = findChild(s, "checkList")
        compare(list.count, 5000)
        verify(list.height <= 560)
        // Rows are the children that carry a line of the list. Once they fill the view, only
        // those in view and a few more are built, not one for each of the 5000 lines.
        const rows = () => {
            const out = []
            for (let i = 0; i < list.contentItem.children.length; ++i)
                if (list.contentItem.children[i].modelData !== undefined)
                    out.push(list.contentItem.children[i])
            return out
        }
        tryVerify(() => rows().reduce((h, row) => h + (row.visible ? row.height : 0), 0) >= list.height,
                  5000, "rows filling the view")
        waitForRendering(list)
        const built = rows().length
        verify(built < 100, "rows built: " + built)
    }

    function test_toolsShortcuts() {
        App.store.setActiveIso("Asha", "1987-09-05")
        App.store.savePerson()
        const s = createTemporaryObject(tools, testCase)
        verify(findChild(s, "toolsSavedPeople").visible)
        findChild(s, "useCurrentPerson").clicked()
        compare(findChild(findChild(s, "checkNameField"), "input").text, "Asha")
        compare(s.checkDob, "1987-09-05")
        // nothing typed here reaches the store
        compare(App.store.name, "Asha")
        App.store.setActiveIso("   ", "2000-01-01")
        verify(!findChild(s, "useCurrentPerson").visible)
    }

    function test_toolsNameNumbers() {
        const s = createTemporaryObject(tools, testCase)
        const field = findChild(findChild(s, "anyNameField"), "input")
        field.text = "आशा"
        verify(!findChild(s, "nameBadges").visible)
        field.text = "Zoe"
        verify(findChild(s, "nameBadges").visible)
    }

    function test_toolsGridCard() {
        const s = createTemporaryObject(tools, testCase)
        s.gridDob = "1960-01-03"
        compare(findChild(findChild(s, "gridMissing"), "kvValue").text, "4, 5, 7, 8")
        compare(findChild(findChild(s, "gridWeak"), "kvValue").text, "none")
    }
}
