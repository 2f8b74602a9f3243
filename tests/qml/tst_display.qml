import QtQuick
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "DisplayPieces"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component { id: ring; ScoreRing {} }
    Component { id: badge; NumberBadge {} }
    Component { id: progress; ProgressRow { width: 200 } }
    Component { id: chip; BandChip {} }

    function test_bandColor_data() {
        return [
            { band: "favourable", expected: HudTheme.good },
            { band: "excellent", expected: HudTheme.good },
            { band: "Strong", expected: HudTheme.good },
            { band: "caution", expected: HudTheme.bad },
            { band: "Challenging", expected: HudTheme.bad },
            { band: "Favourable", expected: HudTheme.mixed },
            { band: "neutral", expected: HudTheme.mixed },
            { band: "Workable", expected: HudTheme.mixed },
            { band: "", expected: HudTheme.mixed }
        ]
    }
    function test_bandColor(data) {
        compare(HudTheme.bandColor(data.band), data.expected)
    }

    function test_capitalise() {
        compare(HudTheme.capitalise("strong"), "Strong")
        compare(HudTheme.capitalise(""), "")
        compare(HudTheme.capitalise("a b"), "A b")
    }

    function test_scoreRing_data() {
        return [
            { score: 100, color: HudTheme.good },
            { score: 80, color: HudTheme.good },
            { score: 79, color: HudTheme.mixed },
            { score: 50, color: HudTheme.mixed },
            { score: 49, color: HudTheme.bad },
            { score: 0, color: HudTheme.bad }
        ]
    }
    function test_scoreRing(data) {
        const r = createTemporaryObject(ring, testCase, { score: data.score })
        compare(r.ringColor, data.color)
        compare(findChild(r, "scoreText").text, data.score + "%")
        compare(r.width, 84)
    }

    function test_badgeSizes() {
        const small = createTemporaryObject(badge, testCase, { number: 7, size: 44 })
        compare(small.borderWidth, 1.5)
        compare(small.glowIntensity, 0.6)
        const large = createTemporaryObject(badge, testCase, { number: 7, size: 56 })
        compare(large.borderWidth, 2)
        compare(large.glowIntensity, 0.9)
        compare(findChild(large, "badgeNumber").text, "7")
        verify(!findChild(large, "badgeLabel").visible)
        const labelled = createTemporaryObject(badge, testCase, { number: 11, label: "Driver (Mulank)" })
        verify(findChild(labelled, "badgeLabel").visible)
        compare(labelled.implicitWidth, 56 + 24)
    }

    function test_progress_data() {
        return [
            { value: 0.5, fill: 100 },
            { value: 1.3, fill: 200 },
            { value: -0.4, fill: 0 },
            { value: NaN, fill: 0 }
        ]
    }
    function test_progress(data) {
        const p = createTemporaryObject(progress, testCase, { value: data.value })
        compare(findChild(p, "progressFill").width, data.fill)
    }

    function test_bandChipTranslatesCapitalised() {
        const c = createTemporaryObject(chip, testCase, { band: "favourable" })
        compare(findChild(c, "bandText").text, "Favourable")
        compare(c.bandColor, HudTheme.good)
    }
}
