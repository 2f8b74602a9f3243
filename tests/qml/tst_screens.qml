import QtQuick
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "Screens"
    when: windowShown
    visible: true
    width: 900
    height: 800

    Component { id: reading; ReadingScreen { width: 900; height: 800 } }
    Component { id: loshu; LoshuScreen { width: 900; height: 800 } }
    Component { id: forecast; ForecastScreen { width: 900; height: 800 } }
    Component { id: learn; LearnScreen { width: 900; height: 800 } }
    Component { id: triangle; TriangulumCard { width: 700 } }

    function init() {
        App.store.resetAll()
        App.setLang("en")
    }

    function texts(item, name) {
        const out = []
        const walk = node => {
            if (node.objectName === name && node.visible)
                out.push(node.text)
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(item)
        return out
    }

    function test_readingHighlightsEqualValues() {
        const s = createTemporaryObject(reading, testCase)
        const lp = findChild(s, "badge_life_path")
        const driver = findChild(s, "badge_birthday")
        const soul = findChild(s, "badge_soul_urge")
        // the default person's life path and driver are both 6
        compare(lp.color, HudTheme.accent)
        compare(driver.color, HudTheme.accent)
        compare(soul.color, HudTheme.lightAccent)
        compare(soul.opacity, 0.82)
        compare(findChild(s, "meaningCard").title, "The Nurturer  ·  6")
    }

    function test_masterMeaningAndItsVedicRow() {
        App.store.setActive("Zoe", "1987-11-29")
        const s = createTemporaryObject(reading, testCase)
        mouseClick(findChild(s, "badge_birthday"))
        compare(s.selected, 11)
        compare(findChild(s, "meaningCard").title, "The Intuitive (Master 11)  ·  11")
        compare(findChild(findChild(s, "rulingPlanet"), "kvValue").text, "Moon (Chandra)")
        // Zoe's soul urge is 11 too, so its badge lights up with the driver's
        compare(findChild(s, "badge_soul_urge").color, HudTheme.accent)
        // a new person keeps the selected number
        App.store.setActive("Asha", "1990-01-29")
        compare(s.selected, 11)
        compare(findChild(s, "meaningCard").title, "The Intuitive (Master 11)  ·  11")
    }

    function test_zeroHasItsOwnCards() {
        App.store.setActive("आशा", "1990-08-29")
        const s = createTemporaryObject(reading, testCase)
        const noPlanet = findChild(s, "noPlanetText")
        verify(!noPlanet.visible)
        mouseClick(findChild(s, "badge_expression"))
        compare(s.selected, 0)
        compare(findChild(s, "meaningCard").title, "No letters to count  ·  0")
        verify(findChild(s, "essence").text.length > 0)
        verify(noPlanet.visible)
        compare(noPlanet.text, "No planet rules 0: there is no Vedic row for it.")
    }

    function test_personalYearLabelCarriesTheYear() {
        const s = createTemporaryObject(reading, testCase)
        const label = findChild(findChild(s, "badge_personal_year"), "badgeLabel").text
        compare(label, "Personal year (" + new Date().getFullYear() + ")")
    }

    function test_readingBelowTheFoldFollowsTheFirstFrame() {
        const s = createTemporaryObject(reading, testCase)
        verify(findChild(s, "vedicCard") !== null)
        compare(findChild(s, "triangulumCard"), null)
        compare(findChild(s, "shareButton"), null)
        waitForRendering(s)
        tryVerify(() => findChild(s, "shareButton") !== null)
        // Made later, they still stand in their places: the triangle under the Vedic card,
        // the buttons under the triangle.
        const bottom = item => item.mapToItem(s.contentItem, 0, item.height).y
        const top = item => item.mapToItem(s.contentItem, 0, 0).y
        const vedic = findChild(s, "vedicCard")
        const triangle = findChild(s, "triangulumCard")
        tryVerify(() => top(triangle) > bottom(vedic))
        verify(top(findChild(s, "shareButton")) > bottom(triangle))
        verify(s.contentHeight > bottom(findChild(s, "pdfButton")))
    }

    function test_triangleNotes_data() {
        return [
            { tag: "15 Aug 1990", dob: "1990-08-15", notes: ["Recurring through the middle rows: 1, 3, 9."] },
            { tag: "1 Jan 2000", dob: "2000-01-01", notes: [
                  "The apex equals your Bhagyank, so the theme of 4 is doubly stressed.",
                  "Recurring through the middle rows: 1, 2, 7."] },
            { tag: "10 Jan 2000", dob: "2000-01-10", notes: [
                  "7 is missing from your Lo Shu grid: a quality life keeps inviting you to develop.",
                  "Recurring through the middle rows: 1, 2, 7."] }
        ]
    }
    function test_triangleNotes(data) {
        const c = createTemporaryObject(triangle, testCase, { dob: data.dob })
        compare(texts(c, "noteText"), data.notes)
    }

    function test_triangleMoolankNote() {
        // A date whose apex is the driver's digit but not the life path shows the Moolank note.
        let found = ""
        for (let m = 1; m <= 12 && found === ""; ++m) {
            for (let day = 1; day <= 28 && found === ""; ++day) {
                const iso = "1990-" + (m < 10 ? "0" + m : m) + "-" + (day < 10 ? "0" + day : day)
                const r = Engine.triangulumReading(iso)
                if (r.apexIsMoolank && !r.apexIsBhagyank)
                    found = iso
            }
        }
        verify(found !== "")
        const c = createTemporaryObject(triangle, testCase, { dob: found })
        const notes = texts(c, "noteText")
        verify(notes.length > 0, "no note shown")
        verify(notes[0].indexOf("The apex equals your Moolank") === 0, notes[0])
    }

    function test_trianglePitchIsClamped() {
        const narrow = createTemporaryObject(triangle, testCase, { dob: "1990-08-15", width: 120 })
        compare(findChild(narrow, "triangleDrawing").pitch, 26)
        const wide = createTemporaryObject(triangle, testCase, { dob: "1990-08-15", width: 900 })
        compare(findChild(wide, "triangleDrawing").pitch, 46)
    }

    function test_loshuWithoutArrows() {
        App.store.setActive("Asha", "1960-01-03")
        const s = createTemporaryObject(loshu, testCase)
        verify(!findChild(s, "arrowsCard").visible)
        compare(findChild(s, "missingText").text, "Missing numbers: 4, 5, 7, 8")
        compare(findChild(findChild(s, "loshuCell1"), "cellText").text, "11")
        compare(findChild(findChild(s, "loshuCell4"), "cellText").text, "·")
    }

    function test_loshuPillsAndArrows() {
        const s = createTemporaryObject(loshu, testCase)
        verify(findChild(s, "arrowsCard").visible)
        compare(findChild(s, "driverPill").text, "Driver · 6")
        compare(findChild(s, "conductorPill").text, "Conductor · 6")
        compare(findChild(s, "destinyPill").text, "Destiny · 6")
    }

    function test_gridViewTextSizes() {
        App.store.setActive("Asha", "1985-04-30")
        const s = createTemporaryObject(loshu, testCase)
        const view = findChild(s, "loshuGrid")
        compare(view.side, 320)
        const three = findChild(findChild(s, "loshuCell3"), "cellText")
        compare(three.text, "333")
        verify(Math.abs(three.font.pixelSize - view.cell * 0.22) < 1)
        const one = findChild(findChild(s, "loshuCell1"), "cellText")
        verify(Math.abs(one.font.pixelSize - view.cell * 0.34) < 1)
    }

    function test_forecastYearStepping() {
        App.store.setActive("Asha", "1980-05-05")
        App.store.setForecastYear(2026)
        const s = createTemporaryObject(forecast, testCase)
        compare(findChild(s, "personalYearBadge").number, 11)
        compare(findChild(s, "yearTheme").text,
                "Patience and partnership. Build relationships, cooperate, let things develop slowly.")
        const month = findChild(s, "monthBadge").number
        mouseClick(findChild(s, "nextYear"))
        compare(App.store.forecastYear, 2027)
        verify(findChild(s, "personalYearBadge").number !== 11)
        compare(findChild(s, "monthBadge").number, month)
        mouseClick(findChild(s, "previousYear"))
        compare(App.store.forecastYear, 2026)
        compare(findChild(s, "personalYearBadge").number, 11)
        App.store.setForecastYear(-3000)
        compare(findChild(s, "forecastYear").text, "-3000")
    }

    function test_forecastAges() {
        const s = createTemporaryObject(forecast, testCase)
        compare(texts(s, "ageTag"), ["Age 0-30", "Age 31-39", "Age 40-48", "Age 49+"])
    }

    function test_learnHotRows_data() {
        return [
            { tag: "default person", dob: "1990-08-15", moolank: 6, bhagyank: 6 },
            { tag: "born on the 29th", dob: "1990-08-29", moolank: 2, bhagyank: 2 },
            { tag: "born on the 29th of 1991", dob: "1991-08-29", moolank: 2, bhagyank: 3 }
        ]
    }
    function test_learnHotRows(data) {
        App.store.setActive("Asha", data.dob)
        const s = createTemporaryObject(learn, testCase)
        for (let n = 1; n <= 9; ++n) {
            const row = findChild(s, "planetRow" + n)
            compare(row.isMoolank, n === data.moolank, "moolank " + n)
            compare(row.isBhagyank, n === data.bhagyank, "bhagyank " + n)
        }
    }

    function test_learnNameCard() {
        App.store.setActive("", "1990-08-15")
        const s = createTemporaryObject(learn, testCase)
        verify(findChild(s, "noNameText").visible)
        App.store.setActive("Vira Budar", "1990-08-15")
        verify(!findChild(s, "noNameText").visible)
        compare(findChild(findChild(s, "wholeName"), "kvValue").text, "25 → 7 (Ketu)")
    }
}
