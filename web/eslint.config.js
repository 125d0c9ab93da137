// SPDX-License-Identifier: GPL-3.0-or-later
// The page's code: ES modules in the browser, ESLint's recommended rules, and no function over
// 80 lines, as scripts/check-function-length.py holds the C++ to.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["page/**/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "module",
            globals: globals.browser,
        },
        rules: {
            "max-lines-per-function": ["error", { max: 80, skipBlankLines: false, skipComments: false, IIFEs: true }],
            "no-unused-vars": ["error", { args: "after-used" }],
            eqeqeq: "error",
            "prefer-const": "error",
            "no-var": "error",
        },
    },
    {
        // The service worker: a classic script whose build's VERSION and FILES web/tools/offline.sh
        // writes in front of it.
        files: ["page/sw.js"],
        languageOptions: {
            sourceType: "script",
            globals: { ...globals.serviceworker, VERSION: "readonly", FILES: "readonly" },
        },
    },
    {
        // The solver's worker: a classic script, which loads the solver with importScripts.
        files: ["worker/**/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            globals: globals.worker,
        },
        rules: {
            "max-lines-per-function": ["error", { max: 80, skipBlankLines: false, skipComments: false, IIFEs: true }],
            eqeqeq: "error",
            "prefer-const": "error",
            "no-var": "error",
        },
    },
];
