// SPDX-License-Identifier: GPL-3.0-or-later
// A test built for WebAssembly and run by node sees node's environment, so
// that settings such as SELVARO_AGREEMENT_STEPS reach getenv as they do in a
// native test.
if (typeof process === 'object' && process.env) {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        if (typeof ENV === 'object')
            Object.assign(ENV, process.env);
    });
}
