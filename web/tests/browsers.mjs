// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the two browser engines the page is checked in: Debian's Chromium
// through playwright-core, and WebKit, Safari's engine, through Debian's
// WebKitWebDriver with selenium-webdriver. Each gives the checks the same
// few verbs: open a page, run a function in it, press real keys, click.
import { createRequire } from 'node:module';
import fs from 'node:fs';

const require = createRequire(import.meta.url);

function findOnPath(names, setting) {
    if (setting)
        return setting;
    for (const dir of (process.env.PATH || '').split(':'))
        for (const name of names)
            if (fs.existsSync(`${dir}/${name}`))
                return `${dir}/${name}`;
    return undefined;
}

export async function chromium() {
    const { chromium } = require('playwright-core');
    const executablePath = findOnPath(['chromium', 'chromium-browser'], process.env.SELVARO_CHROMIUM);
    if (!executablePath)
        throw new Error('no chromium on PATH (or in SELVARO_CHROMIUM)');
    // Without the background services, a closed network sees no attempts
    // to reach the browser maker's hosts.
    const browser = await chromium.launch({
        executablePath,
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--disable-quic'],
    });
    let context, page;
    const requests = [];
    const b = {
        name: 'Chromium',
        async open(url, { offline = false, blockWasm = false, deviceScaleFactor = 1, viewport = { width: 900, height: 700 }, touch = false, ready } = {}) {
            if (context)
                await context.close();
            context = await browser.newContext({ viewport, deviceScaleFactor, offline, acceptDownloads: true, hasTouch: touch });
            requests.length = 0;
            context.on('request', (r) => requests.push(r.url()));
            if (blockWasm)
                await context.route('**/*.wasm', (route) => route.abort());
            page = await context.newPage();
            page.on('pageerror', (e) => console.log(`  [page error] ${e.message}`));
            await page.goto(url);
            await page.waitForFunction(ready || (() => document.body && (document.body.dataset.ready === 'true' || document.querySelector('.failure'))), null, { timeout: 20000 });
        },
        // fn takes its arguments as one array.
        js(fn, ...args) {
            return page.evaluate(fn, args);
        },
        async keys(...keys) {
            for (const k of keys)
                await page.keyboard.press(k);
        },
        async click(selector) {
            await page.click(selector);
        },
        requests: () => requests.slice(),
        // A finger's tap, and a finger held at a point of an element for
        // that long.
        async tap(selector) {
            await page.tap(selector);
        },
        async press(selector, x, y, ms) {
            const box = await page.locator(selector).boundingBox();
            const point = [{ x: box.x + x, y: box.y + y }];
            const cdp = await context.newCDPSession(page);
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
            await page.waitForTimeout(ms);
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        },
        // Fingers at points of an element, as CDP's touch events: each step
        // a list of points, none for the fingers' lifting.
        async fingers(selector, ...steps) {
            const box = await page.locator(selector).boundingBox();
            const cdp = await context.newCDPSession(page);
            for (const [i, points] of steps.entries()) {
                const type = points.length === 0 ? 'touchEnd' : i === 0 ? 'touchStart' : 'touchMove';
                await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x: box.x + x, y: box.y + y, id })) });
            }
        },
        async download(...keys) {
            const [download] = await Promise.all([page.waitForEvent('download'), b.keys(...keys)]);
            const path = await download.path();
            return { name: download.suggestedFilename(), bytes: fs.readFileSync(path) };
        },
        async close() {
            await browser.close();
        },
    };
    return b;
}

export async function webkit() {
    const { Builder, Key } = require('selenium-webdriver');
    const { DriverService } = require('selenium-webdriver/remote');
    const driverPath = findOnPath(['WebKitWebDriver'], process.env.SELVARO_WEBKITWEBDRIVER);
    if (!driverPath)
        throw new Error('no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)');
    const miniBrowser = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
        .map((d) => `${d}/webkit2gtk-4.1/MiniBrowser`)
        .find((p) => fs.existsSync(p));
    const service = new DriverService.Builder(driverPath).setHostname('127.0.0.1').build();
    const capabilities = {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    };
    const driver = await new Builder().usingServer(await service.start()).withCapabilities(capabilities).build();
    const keyOf = (k) => {
        const named = { Tab: Key.TAB, Space: Key.SPACE, ' ': Key.SPACE, Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowDown: Key.ARROW_DOWN,
            ArrowUp: Key.ARROW_UP, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Home: Key.HOME, End: Key.END,
            F1: Key.F1, F5: Key.F5, F10: Key.F10, F11: Key.F11, Period: '.' };
        return named[k] ?? k;
    };
    const b = {
        name: 'WebKit',
        async open(url) {
            await driver.get(url);
            for (let i = 0; i < 100; ++i) {
                const ready = await driver.executeScript('return !!document.body && (document.body.dataset.ready === "true" || !!document.querySelector(".failure"))');
                if (ready)
                    return;
                await new Promise((r) => setTimeout(r, 200));
            }
            throw new Error(`${url} did not open`);
        },
        // fn takes its arguments as one array; its source goes into the
        // script itself, as the page's policy allows no eval.
        js(fn, ...args) {
            return driver.executeAsyncScript(
                `const done = arguments[arguments.length - 1];
                 const fn = (${fn.toString()});
                 Promise.resolve().then(() => fn(arguments[0]))
                     .then((r) => done(r === undefined ? null : r), (e) => done({ error: String(e) }));`,
                args);
        },
        async keys(...keys) {
            for (const k of keys) {
                const parts = k.split('+');
                const actions = driver.actions();
                const mods = parts.slice(0, -1).map((m) => ({ Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT })[m]);
                for (const m of mods)
                    actions.keyDown(m);
                actions.sendKeys(keyOf(parts[parts.length - 1]));
                for (const m of mods.reverse())
                    actions.keyUp(m);
                await actions.perform();
            }
        },
        async click(selector) {
            await driver.findElement({ css: selector }).click();
        },
        async close() {
            await driver.quit();
            await service.kill();
        },
    };
    return b;
}
