import QtQuick
import QtTest
import Numerology

// What a screen reads from each Engine method: the engine's member names, nested values, lists
// and nulls, for a person and for a date that is not one.
TestCase {
    id: testCase

    name: "EngineValues"

    function at(value, path) {
        return path.split(".").reduce((v, key) => v[key], value)
    }

    function test_values_data() {
        const vira = Engine.checkContext("Vira Budar", "1990-08-15")
        return [
            { tag: "fullReading", method: "fullReading", args: ["Vira Budar", "1990-08-15"],
              expect: { lifePath: 6, birthday: 6, expression: 6, soulUrge: 5, personality: 1,
                        chaldean: 7, maturity: 3 } },
            { tag: "fullReading, no date", method: "fullReading", args: ["Vira Budar", ""],
              expect: { lifePath: 0, birthday: 0, expression: 6, maturity: 6 } },
            { tag: "meaning", method: "meaning", args: [7],
              expect: { number: 7, title: "The Seeker", day: "Monday" } },
            { tag: "meaning of 0", method: "meaning", args: [0], expect: null },
            { tag: "vedic", method: "vedic", args: [7],
              expect: { number: 7, planet: "Ketu / Neptune", friendly: "1, 4, 5, 7" } },
            { tag: "vedic of 0", method: "vedic", args: [0], expect: null },
            { tag: "loshuGrid", method: "loshuGrid", args: ["1990-08-15"],
              expect: { "counts.1": 2, "counts.2": 0, "counts.9": 2, present: [1, 5, 6, 8, 9],
                        missing: [2, 3, 4, 7], destiny: 6,
                        strengths: ["Arrow of Practicality (hands-on skill)", "Arrow of Willpower (determination)"],
                        "readings.numbers.0.n": 1, "readings.numbers.0.count": 2,
                        "readings.arrows.1.present": true,
                        "readings.horizontal.0.name": "Mental plane (4-9-2)",
                        "readings.horizontal.2.complete": true,
                        "readings.horizontal.2.remedy": null,
                        "readings.vertical.length": 3, "readings.diagonal.length": 2 } },
            { tag: "loshuGrid, no date", method: "loshuGrid", args: [""],
              expect: { present: [], missing: [1, 2, 3, 4, 5, 6, 7, 8, 9], destiny: 0,
                        "counts.5": 0, "readings.arrows.length": 8, "readings.arrows.0.present": false,
                        "readings.horizontal.0.remedy": "read daily, solve puzzles, plan on paper and keep learning something new" } },
            { tag: "triangulumReading", method: "triangulumReading", args: ["1990-08-15"],
              expect: { "triangle.apex": 9, "triangle.rows.length": 8,
                        "triangle.rows.0": [1, 5, 0, 8, 1, 9, 9, 0], "triangle.rows.7": [9],
                        apexIsBhagyank: false, apexIsMoolank: false, apexMissingInGrid: false,
                        recurring: [1, 3, 9] } },
            { tag: "triangulumReading, no date", method: "triangulumReading", args: [""],
              expect: { "triangle.apex": 0, apexIsBhagyank: true, apexIsMoolank: true,
                        recurring: [] } },
            { tag: "monthForecast", method: "monthForecast", args: ["1990-08-15", 2026],
              expect: { personalYear: 6, "rows.length": 12, "rows.7.month": "Aug",
                        "rows.7.num": 5, "rows.7.note": "Change — travel, variety, stay flexible." } },
            { tag: "pinnaclesChallenges", method: "pinnaclesChallenges", args: ["1990-08-15"],
              expect: { "stages.0.from": 0, "stages.0.to": 30, "stages.0.age": "0-30",
                        "stages.1.pinnacle": 7, "stages.1.challenge": 5,
                        "stages.1.pinnacleTheme": "Inner growth & mastery — study, depth, spirituality, expertise.",
                        "stages.3.to": null } },
            { tag: "pinnaclesChallenges, no date", method: "pinnaclesChallenges", args: [""],
              expect: { "stages.0.age": "0-36", "stages.0.pinnacle": 0, "stages.0.pinnacleTheme": "",
                        "stages.3.to": null } },
            { tag: "chaldeanLetters", method: "chaldeanLetters", args: [],
              expect: { length: 10, "0": [], "1": ["A", "I", "J", "Q", "Y"], "8": ["F", "P"], "9": [] } },
            { tag: "nameLetterPlanets", method: "nameLetterPlanets", args: ["Vira Budar"],
              expect: { "words.0.word": "VIRA", "words.0.letters.0.letter": "V",
                        "words.0.letters.0.planet": "Venus", "words.1.total": 15, "words.1.root": 6,
                        total: 25, root: 7, planet: "Ketu", "mix.0.planet": "Sun", "mix.0.count": 3 } },
            { tag: "nameLetterPlanets, no name", method: "nameLetterPlanets", args: [""],
              expect: { words: [], root: 0, planet: null, mix: [] } },
            { tag: "nameLuck", method: "nameLuck", args: ["Vira Budar", "1990-08-15"],
              expect: { expression: 6, lifePath: 6, aligned: true, friendly: "3, 5, 6, 9" } },
            { tag: "nameLuck, no date", method: "nameLuck", args: ["Vira Budar", ""],
              expect: { lifePath: 0, aligned: false, friendly: "" } },
            { tag: "mobileNumber", method: "mobileNumber", args: ["+91 98765 43210", "1990-08-15"],
              expect: { digits: 12, total: 55, root: 1, band: Band.Favourable, harmony: false } },
            { tag: "businessName", method: "businessName", args: ["Shop 24"],
              expect: { total: 23, root: 5, band: Band.Favourable } },
            { tag: "compatibilityDeep", method: "compatibilityDeep",
              args: ["1990-08-15", "1987-09-05", "Vira Budar", "Asha Rani"],
              expect: { score: 64, band: Band.Workable, hasNames: true, "factors.length": 4,
                        "factors.0.name": "Life Path (Bhagyank)", "factors.0.w": 0.35,
                        "factors.0.a": 6, "factors.0.b": 3, "factors.1.s": 0.7, "factors.3.pct": 30 } },
            { tag: "compatibilityDeep, no names", method: "compatibilityDeep",
              args: ["1990-08-15", "1987-09-05", "", ""],
              expect: { score: 70, band: Band.Strong, hasNames: false, "factors.length": 2 } },
            { tag: "compatibilityDeep, no first date", method: "compatibilityDeep",
              args: ["", "1987-09-05", "Vira Budar", "Asha Rani"],
              expect: { score: 28, band: Band.Challenging, "factors.0.a": 0, "factors.0.pct": 15 } },
            { tag: "luckyTargets", method: "luckyTargets", args: ["1990-08-15"],
              expect: { moolank: 6, bhagyank: 6, targets: [3, 5, 6, 9], color: "Pink / White",
                        planet: "Venus (Shukra)" } },
            { tag: "luckyTargets, no date", method: "luckyTargets", args: [""],
              expect: { moolank: 0, targets: [0], color: "" } },
            { tag: "alignName", method: "alignName", args: ["Shop 24", [1, 3, 5]],
              expect: { total: 29, root: 2, band: Band.Favourable, aligned: false } },
            { tag: "alignNumber of zeros", method: "alignNumber", args: ["0000", [1, 3, 5]],
              expect: { total: 0, root: 0, band: Band.Neutral, aligned: false } },
            { tag: "nameCorrection", method: "nameCorrection", args: ["Vira Budar", "1990-08-15"],
              expect: { chaldeanRoot: 7, expressionRoot: 6, driver: 6, conductor: 6,
                        targets: [3, 5, 6, 9], aligned: true } },
            { tag: "nameCorrection, no date", method: "nameCorrection", args: ["Vira Budar", ""],
              expect: { chaldeanRoot: 7, driver: 0, conductor: 0, targets: [0], aligned: false } },
            { tag: "karmic", method: "karmic", args: ["Vira Budar", "1990-08-15"],
              expect: { "debts.length": 1, "debts.0.num": 14, "debts.0.source": "Soul Urge",
                        "lessons.length": 4, "lessons.0.num": 5 } },
            { tag: "loshuRemedies", method: "loshuRemedies", args: [[2, 7]],
              expect: { length: 2, "0.n": 2, "0.colour": "White / Cream", "1.n": 7,
                        "1.direction": "West (W)", "1.gem": "Cat's Eye" } },
            { tag: "checkContext", method: "checkContext", args: ["Vira Budar", "1990-08-15"],
              expect: { lucky: [3, 5, 6, 9], missing: [2, 3, 4, 7], nameRoot: 7, hasDate: true } },
            { tag: "checkContext, no date", method: "checkContext", args: ["Vira Budar", ""],
              expect: { lucky: [6, 7], missing: [], nameRoot: 7, hasDate: false } },
            { tag: "checkContext, nothing", method: "checkContext", args: ["", ""],
              expect: { lucky: [], nameRoot: null, hasDate: false } },
            { tag: "checkRow", method: "checkRow", args: ["Shop 24", vira],
              expect: { counted: true, "alignment.total": 29, "alignment.root": 2,
                        "alignment.band": Band.Favourable, "notes.length": 2,
                        "notes.1.good": true, "notes.1.text": "Brings in {n}, missing from the Lo Shu grid" } },
            { tag: "checkRow, nothing to count", method: "checkRow", args: ["Ω", vira],
              expect: { counted: false, alignment: null, notes: [] } },
            { tag: "checkRow, no context", method: "checkRow", args: ["7", undefined],
              expect: { counted: true, "alignment.root": 7, "alignment.band": Band.Neutral,
                        "notes.0.good": false } }
        ]
    }
    function test_values(data) {
        const value = Engine[data.method].apply(Engine, data.args)
        if (data.expect === null) {
            compare(value, null)
            return
        }
        for (const path in data.expect)
            compare(at(value, path), data.expect[path], path)
    }
}
