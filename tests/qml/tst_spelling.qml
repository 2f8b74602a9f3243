import QtQuick
import QtTest
import Numerology

// The Remedies tab's spelling suggestions: the list as the engine ranks it, the changed letters
// drawn apart, and the chosen spellings handed to the Check tools tab.
TestCase {
    id: testCase

    name: "SpellingSuggestions"
    when: windowShown
    visible: true
    width: 900
    height: 800

    Component { id: remedies; RemediesScreen { width: 900; height: 800 } }
    Component { id: shellComponent; HomeShell {} }

    function init() {
        App.store.resetAll()
        App.setLang("en")
        App.takeToolsCheck()
    }

    // Scrolls the tab to the button, as a user would, and opens the list.
    function openList(s) {
        const button = findChild(s, "suggestSpellings")
        s.contentY = Math.max(0, Math.min(button.mapToItem(s.contentItem, 0, 0).y - 100,
                                          s.contentHeight - s.height))
        mouseClick(button)
        const dialog = findChild(s, "spellingDialog")
        tryVerify(() => dialog.opened)
        // The list is laid out on the next frame.
        waitForRendering(dialog.contentItem)
        return dialog
    }
    // The list's row for a suggestion, brought into view first: the list builds only what it shows.
    function rowAt(dialog, index) {
        const list = findChild(dialog.contentItem, "spellingList")
        list.positionViewAtIndex(index, ListView.Contain)
        return list.itemAtIndex(index)
    }
    function texts(items) {
        return items.map(t => t.text)
    }
    function pieces(row, changed) {
        const flow = findChild(row, "spelling")
        const out = []
        for (let i = 0; i < flow.children.length; ++i) {
            const piece = flow.children[i]
            if ((piece.objectName === "changedPiece") === changed && piece.objectName !== "")
                out.push(piece)
        }
        return out
    }

    function test_buttonOnlyWhenNotAligned_data() {
        return [
            // Chaldean 7, expression 6: aligned through the expression root.
            { tag: "aligned", name: "Vira Budar", dob: "1990-08-15", shown: false },
            // Chaldean 10 -> 1, expression 11 -> 2; lucky roots 3, 5, 6, 9.
            { tag: "not aligned", name: "Asha", dob: "1990-08-15", shown: true },
            { tag: "no Latin letters", name: "अंकिता", dob: "1990-08-15", shown: true }
        ]
    }
    function test_buttonOnlyWhenNotAligned(data) {
        App.store.setActiveIso(data.name, data.dob)
        const s = createTemporaryObject(remedies, testCase)
        compare(Engine.nameCorrection(data.name, data.dob).aligned, !data.shown)
        compare(findChild(s, "suggestSpellings").visible, data.shown)
        // The card's own texts stay as they were.
        compare(findChild(s, "tipText").text, Engine.nameCorrection(data.name, data.dob).tip)
    }

    // People whose names are not aligned: the list is the engine's, in its order, and every
    // spelling on it is aligned by the engine's own alignment check.
    function test_listIsTheEnginesInOrder_data() {
        return [
            { tag: "one word", name: "Asha", dob: "1990-08-15" },
            { tag: "fewer than twenty", name: "Zoe", dob: "1990-08-15" },
            { tag: "two words", name: "Deepak Verma", dob: "1979-08-08" },
            { tag: "three words", name: "Yash Vardhan Iyer", dob: "1980-01-10" },
            { tag: "capitals", name: "SANJAY PATIL", dob: "1994-08-26" }
        ]
    }
    function test_listIsTheEnginesInOrder(data) {
        App.store.setActiveIso(data.name, data.dob)
        const correction = Engine.nameCorrection(data.name, data.dob)
        verify(!correction.aligned)
        const expected = Engine.spellingSuggestions(data.name, data.dob, 20)
        verify(expected.length > 0)
        const s = createTemporaryObject(remedies, testCase)
        const dialog = openList(s)
        compare(dialog.suggestions.length, expected.length)
        compare(expected.length, Math.min(20, Engine.spellingSuggestions(data.name, data.dob, 100).length))
        verify(!findChild(dialog.contentItem, "noSpellings").visible)
        for (let i = 0; i < expected.length; ++i) {
            const want = expected[i]
            const row = rowAt(dialog, i)
            verify(row, "row " + i)
            compare(row.text, want.spelling)
            compare(Engine.alignName(want.spelling, correction.targets).aligned, true, want.spelling)
            // The whole spelling is on screen, and exactly its changed letters stand out.
            compare(texts(pieces(row, true)), want.changed.map(c => want.spelling.substr(c.start, c.length)),
                    want.spelling)
            const shown = findChild(row, "spelling")
            let joined = ""
            for (let k = 0; k < shown.children.length; ++k)
                joined += shown.children[k].objectName !== "" ? shown.children[k].text : ""
            compare(joined, want.spelling)
            for (const piece of pieces(row, true)) {
                compare(piece.color, HudTheme.accent)
                verify(piece.font.weight > Font.DemiBold)
            }
            const badge = findChild(row, "rootBadge")
            compare(badge.number, want.chaldeanRoot)
            compare(badge.color, HudTheme.bandColor(want.band))
            compare(findChild(row, "expressionNote").visible, want.expressionChanges)
            verify(findChild(row, "tweaks").text.length > 0)
        }
    }

    // The tweaks in words, and the note when the expression root moves.
    function test_rowWords() {
        App.store.setActiveIso("Asha", "1990-08-15")
        const dialog = openList(createTemporaryObject(remedies, testCase))
        // Ahsha: an "h" after the first letter; Chaldean 10 + 5 = 15; expression 11 becomes 1.
        compare(rowAt(dialog, 0).text, "Ahsha")
        compare(findChild(rowAt(dialog, 0), "tweaks").text, "add “h” · Total 15")
        compare(findChild(rowAt(dialog, 0), "expressionText").text, "Expression root changes: 11 → 1")
        // Aasaha: the first letter doubled (written small) and an "a" added after the "s".
        compare(rowAt(dialog, 3).text, "Aasaha")
        compare(texts(pieces(rowAt(dialog, 3), true)), ["a", "a"])
        compare(findChild(rowAt(dialog, 3), "tweaks").text, "double “a” · add “a” · Total 12")
        // A swap names both letters.
        compare(dialog.tweakText({ kind: SpellingTweak.SwapIY, letter: "y", replaced: "i" }), "“i” → “y”")
    }

    function test_nothingQualifies() {
        App.store.setActiveIso("अंकिता", "1990-08-15")
        const dialog = openList(createTemporaryObject(remedies, testCase))
        verify(findChild(dialog.contentItem, "noSpellings").visible)
        verify(!findChild(dialog.contentItem, "spellingList").visible)
        verify(!findChild(dialog.contentItem, "spellingIntro").visible)
        verify(!findChild(dialog.contentItem, "checkChosen").visible)
    }

    function test_checkNeedsAChoice() {
        App.store.setActiveIso("Asha", "1990-08-15")
        const dialog = openList(createTemporaryObject(remedies, testCase))
        const check = findChild(dialog.contentItem, "checkChosen")
        verify(!check.enabled)
        mouseClick(rowAt(dialog, 1))
        verify(rowAt(dialog, 1).checked)
        verify(check.enabled)
        mouseClick(rowAt(dialog, 1))
        verify(!rowAt(dialog, 1).checked)
        verify(!check.enabled)
    }

    // Two chosen spellings land in the Check tools, against the current person, and both show
    // as aligned there.
    function test_checkTheseInCheckTools() {
        App.store.setActiveIso("Yash Vardhan Iyer", "1980-01-10")
        const expected = Engine.spellingSuggestions("Yash Vardhan Iyer", "1980-01-10", 20)
        verify(expected.length > 5)
        const s = createTemporaryObject(shellComponent, testCase, { width: testCase.width, height: testCase.height })
        s.currentIndex = s.tabIndex("remedies")
        waitForRendering(s)
        const dialog = openList(s.bodyItem)
        // Chosen out of order; the lines follow the list.
        mouseClick(rowAt(dialog, 5))
        mouseClick(rowAt(dialog, 1))
        mouseClick(findChild(dialog.contentItem, "checkChosen"))
        compare(s.currentIndex, s.tabIndex("tools"))
        const tools = s.bodyItem
        compare(tools.objectName, "toolsScreen")
        compare(findChild(findChild(tools, "checkNameField"), "input").text, "Yash Vardhan Iyer")
        compare(tools.checkDob, "1980-01-10")
        compare(findChild(tools, "checkItemsField").text, expected[1].spelling + "\n" + expected[5].spelling)
        compare(tools.items, [expected[1].spelling, expected[5].spelling])
        compare(App.takeToolsCheck(), null)
        const list = findChild(tools, "checkList")
        compare(list.count, 2)
        waitForRendering(list)
        for (let i = 0; i < 2; ++i) {
            const row = list.itemAtIndex(i)
            verify(row)
            compare(findChild(row, "checkItem").text, tools.items[i])
            verify(row.alignment.aligned, tools.items[i])
            compare(findChild(row, "checkNote").text, "Matches the lucky numbers")
        }
        // The person is only read: the store still holds the name as it was.
        compare(App.store.name, "Yash Vardhan Iyer")
    }

    // A Check tools tab already on screen takes the hand-over too.
    function test_handOverToAShownTab() {
        const s = createTemporaryObject(shellComponent, testCase, { width: testCase.width, height: testCase.height })
        s.currentIndex = s.tabIndex("tools")
        waitForRendering(s)
        const tools = s.bodyItem
        App.checkInTools("Asha", "1990-08-15", ["Ahsha", "Ashah"])
        compare(s.bodyItem, tools)
        compare(tools.items, ["Ahsha", "Ashah"])
        compare(tools.checkDob, "1990-08-15")
        compare(App.takeToolsCheck(), null)
    }
}
