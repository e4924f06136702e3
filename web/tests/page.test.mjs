// SPDX-License-Identifier: GPL-3.0-or-later
// The page in real browsers: the worked positions, the canvas against the
// desktop's own pictures made in the same run, the keys, the timer on an
// injected clock, the single file from file:// without a network, and what
// a broken load or an unknown language shows.
//
// Usage: node --test page.test.mjs, with SELVARO_WEB_DIST (the built page),
// SELVARO_WEB_REFS (the desktop's pictures, by scripts/test-web.sh) and
// SELVARO_BROWSERS (chromium,webkit).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { chromium, webkit } from './browsers.mjs';

const dist = process.env.SELVARO_WEB_DIST;
const refs = process.env.SELVARO_WEB_REFS;
const engines = (process.env.SELVARO_BROWSERS || 'chromium,webkit').split(',').filter(Boolean);

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png' };

function serve(folder) {
    const server = http.createServer((request, response) => {
        const name = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
        if (!name.startsWith(folder) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
        response.end(fs.readFileSync(name));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const dataUrl = (file) => `data:image/png;base64,${fs.readFileSync(file).toString('base64')}`;

// In the page: the picture's canvas (or, given, another picture's address)
// against a PNG, pixel for pixel, over the part both cover, down to the row
// given.
function compareInPage([address, drawnAddress, rows]) {
    const load = (src) => new Promise((resolve) => {
        if (!src) {
            resolve(document.getElementById('Image'));
            return;
        }
        const image = new Image();
        image.onload = () => {
            const c = document.createElement('canvas');
            c.width = image.width;
            c.height = image.height;
            c.getContext('2d').drawImage(image, 0, 0);
            resolve(c);
        };
        image.onerror = () => resolve(null);
        image.src = src;
    });
    return load(drawnAddress).then((canvas) => new Promise((resolve) => {
        if (!canvas) {
            resolve({ error: 'the page\'s picture did not load' });
            return;
        }
        const image = new Image();
        image.onload = () => {
            const w = Math.min(canvas.width, image.width), h = Math.min(canvas.height, image.height, rows || Infinity);
            const c = document.createElement('canvas');
            c.width = image.width;
            c.height = image.height;
            const ctx = c.getContext('2d');
            ctx.drawImage(image, 0, 0);
            const want = ctx.getImageData(0, 0, w, h).data;
            const got = canvas.getContext('2d').getImageData(0, 0, w, h).data;
            let diffs = 0, first = null;
            for (let i = 0; i < want.length; i += 4) {
                if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
                    if (!first)
                        first = { x: (i / 4) % w, y: Math.floor(i / 4 / w), want: [...want.slice(i, i + 3)], got: [...got.slice(i, i + 3)] };
                    ++diffs;
                }
            }
            resolve({ canvas: [canvas.width, canvas.height], picture: [image.width, image.height], diffs, first });
        };
        image.onerror = () => resolve({ error: 'the picture did not load' });
        image.src = address;
    }));
}

const bodies = (b) => b.js(() => window.selvaro.bodies().map((x) => [x.left, x.top]));
const steps = (b) => b.js(() => window.selvaro.stepsMade());
const focused = (b) => b.js(() => document.activeElement && document.activeElement.id);

for (const engine of engines) {
    describe(engine, () => {
        let b, server, base;
        before(async () => {
            server = await serve(dist);
            base = `http://127.0.0.1:${server.address().port}`;
            b = engine === 'webkit' ? await webkit() : await chromium();
        });
        after(async () => {
            await b?.close();
            server?.close();
        });

        it('lays out and steps as the worked tables say', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.click('#RGBezugssystem1');
            // The speed bar's fast end, by its key, for one step a millisecond.
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('End');
            assert.equal(await b.js(() => document.getElementById('ScrollBarGeschw').value), '1000');
            await b.js(() => window.selvaro.setNow(0));
            await b.click('#ButtonAnimStart');
            // Frames 16 ms apart, each making the steps due by then.
            const at = {};
            let t = 0;
            for (const mark of [1, 30, 360]) {
                while (t < mark) {
                    t = Math.min(t + 16, mark);
                    await b.js(([n]) => window.selvaro.advance(n), t);
                }
                at[mark] = await bodies(b);
            }
            assert.equal(await steps(b), 360);
            assert.deepEqual(at[1][0], [377, 68]);
            assert.deepEqual(at[1][2], [374, 23]);
            assert.deepEqual(at[30][0], [288, 93]);
            assert.deepEqual(at[30][2], [269, 54]);
            assert.deepEqual(at[360][0], [380, 68]);
            assert.deepEqual(at[360][2], [389, 22]);
        });

        const pictures = [
            { name: 'a year in frame "Sonne" with both trails', ref: 'sonne-360-beide.png', steps: 360 },
            { name: 'the same at a pixel ratio of 2', ref: 'sonne-360-beide@2x.png', steps: 360, ratio: 2 },
            { name: 'the first step', ref: 'sonne-1-beide.png', steps: 1 },
            { name: 'the Earth under the Sun in a small layout', ref: 'klein-sonne-30-beide.png', steps: 30, layout: [146, 103] },
        ];
        for (const p of pictures) {
            it(`draws the desktop's picture: ${p.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                if (p.layout)
                    await b.js(([w, h]) => window.selvaro.layout(w, h), ...p.layout);
                await b.js(([n]) => window.selvaro.step(n), p.steps);
                // A new ratio draws the dots afresh from the scene's store.
                if (p.ratio)
                    await b.js(([r]) => window.selvaro.setRatio(r), p.ratio);
                const result = await b.js(compareInPage, dataUrl(path.join(refs, p.ref)));
                assert.equal(result.error, undefined);
                if (!p.layout)
                    assert.deepEqual(result.canvas, result.picture);
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });
        }

        // The lesson's pictures over the desktop's: the canvas down to the
        // status bar's place, where a picture taken away carries its line,
        // and the picture "Bild speichern" writes, all of it.
        const lessonPictures = [
            { name: 'a month and a half in frame "Sonne"', ref: 'sonne-45-beide-tagnacht+blick.png', frame: 1, steps: 45, items: ['MMtagNacht', 'MMblick'] },
            { name: 'the same at a pixel ratio of 2', ref: 'sonne-45-beide-tagnacht+blick@2x.png', frame: 1, steps: 45, items: ['MMtagNacht', 'MMblick'], ratio: 2 },
            { name: 'the inset alone, waning', ref: 'sonne-22-beide-blick.png', frame: 1, steps: 22, items: ['MMblick'] },
            { name: 'the arrow in frame "Erde"', ref: 'erde-100-mond-tagnacht.png', frame: 0, steps: 100, items: ['MMtagNacht'] },
            { name: 'the arrow and the inset at ratio 2', ref: 'erde-250-mond-tagnacht+blick@2x.png', frame: 0, steps: 250, items: ['MMtagNacht', 'MMblick'], ratio: 2 },
        ];
        for (const p of lessonPictures) {
            it(`draws the lesson's pictures as the desktop does: ${p.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                if (p.frame === 1) {
                    await b.click('#RGBezugssystem1');
                    await b.click('#CBErdspur');
                }
                await b.click('#CBMondspur');
                // Switched on before the steps: each step draws what changed.
                for (const id of p.items)
                    await b.js(([i]) => document.getElementById(i).click(), id);
                await b.js(() => window.selvaro.lessonLoaded());
                for (let n = 0; n < p.steps; n += 7)
                    await b.js(([k]) => window.selvaro.step(k), Math.min(7, p.steps - n));
                if (p.ratio) {
                    await b.js(([r]) => window.selvaro.setRatio(r), p.ratio);
                    await b.js(() => window.selvaro.lessonLoaded());
                }
                const ref = dataUrl(path.join(refs, p.ref));
                const rows = (554 - 19) * (p.ratio || 1);
                const drawn = await b.js(compareInPage, ref, null, rows);
                assert.equal(drawn.error, undefined);
                assert.deepEqual(drawn.canvas, drawn.picture);
                assert.equal(drawn.diffs, 0, JSON.stringify(drawn.first));
                const taken = await b.js(() => window.selvaro.takenPixels());
                const whole = await b.js(compareInPage, ref, taken);
                assert.equal(whole.diffs, 0, JSON.stringify(whole.first));
                // Switched off, the picture is the plain one again, without
                // the line.
                for (const id of p.items)
                    await b.js(([i]) => document.getElementById(i).click(), id);
                const plain = await b.js(compareInPage, ref, await b.js(() => window.selvaro.takenPixels()));
                assert.ok(plain.diffs > 0);
                assert.equal(await b.js(() => window.selvaro.pixels()), await b.js(() => window.selvaro.takenPixels()));
            });
        }

        // As the desktop's table: at the speed set, and at 1 ms where one
        // frame makes many steps, the animation stops on the first step at
        // or after the phase, as Stop does, and stays there.
        const seeks = [
            { name: 'full moon from full, fastest', item: 'MMbisVollmond', start: 0, stop: 30, speed: 1000 },
            { name: 'full moon from day 3, fastest', item: 'MMbisVollmond', start: 3, stop: 30, speed: 1000 },
            { name: 'full moon, second year', item: 'MMbisVollmond', start: 385, stop: 390, speed: 1000 },
            { name: 'new moon, fast', item: 'MMbisNeumond', start: 0, stop: 15, speed: 990 },
            { name: 'half moon, last quarter', item: 'MMbisHalbmond', start: 0, stop: 8, speed: 1000 },
            { name: 'half moon, first quarter', item: 'MMbisHalbmond', start: 8, stop: 23, speed: 980 },
        ];
        for (const s of seeks) {
            it(`runs to the next phase: ${s.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.js(([n]) => window.selvaro.step(n), s.start);
                await b.js(([v]) => {
                    const bar = document.getElementById('ScrollBarGeschw');
                    bar.value = String(v);
                    bar.dispatchEvent(new Event('input'));
                }, s.speed);
                await b.js(() => window.selvaro.setNow(0));
                await b.keys('Alt+u');
                await b.js(([i]) => document.getElementById(i).click(), s.item);
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), false);
                assert.notEqual(await b.js(() => window.selvaro.seeking()), -1);
                let t = 0;
                while (t < 2000 && !(await b.js(() => !document.getElementById('ButtonAnimStart').disabled))) {
                    t += 16;
                    await b.js(([n]) => window.selvaro.advance(n), t);
                }
                assert.equal(await steps(b), s.stop);
                assert.equal(await b.js(() => window.selvaro.seeking()), -1);
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), true);
                await b.js(([n]) => window.selvaro.advance(n), t + 500);
                assert.equal(await steps(b), s.stop);
            });
        }

        it('forgets the phase when stopped on the way', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.js(() => window.selvaro.setNow(0));
            await b.js(() => document.getElementById('MMbisVollmond').click());
            await b.js(() => window.selvaro.advance(260));
            assert.equal(await steps(b), 1);
            await b.click('#ButtonAnimStop');
            assert.equal(await b.js(() => window.selvaro.seeking()), -1);
            await b.click('#ButtonAnimStart');
            for (let t = 260; t <= 260 + 250 * 40; t += 16)
                await b.js(([n]) => window.selvaro.advance(n), t);
            assert.equal(await steps(b), 41);
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStart').disabled), true);
        });

        it('says in the status bar where the loops come from', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            const note = () => b.js(() => document.getElementById('LoopNote').hidden ? '' : document.getElementById('LoopNote').textContent);
            await b.js(() => document.getElementById('MMtagNacht').click());
            assert.equal(await note(), '');
            await b.click('#RGBezugssystem1');
            assert.equal(await note(), '');
            await b.click('#CBMondspur');
            assert.equal(await note(), 'Die Schleifen kommen nur vom viel zu großen Mondabstand: „Mondbahn bei jedem Abstand …“');
            await b.js(() => document.getElementById('MMzaehler').click());
            assert.equal(await note(), 'Warum Schleifen?');
            assert.match(await b.js(() => document.getElementById('LoopNote').title), /^Die Schleifen kommen nur vom viel zu großen Mondabstand/);
            assert.equal(await b.js(() => document.getElementById('StatusBar').offsetHeight), 19);
            await b.click('#RGBezugssystem0');
            assert.equal(await note(), '');
            await b.click('#RGBezugssystem1');
            assert.equal(await note(), 'Warum Schleifen?');
            await b.js(() => document.getElementById('MMtagNacht').click());
            assert.equal(await note(), '');
        });

        it('goes round the controls with Tab and presses them with Space', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            assert.equal(await focused(b), 'RGBezugssystem0');
            const order = [];
            for (let i = 0; i < 5; ++i) {
                await b.keys('Tab');
                order.push(await focused(b));
            }
            assert.deepEqual(order, ['ButtonAnimStart', 'ScrollBarGeschw', 'CBMondspur', 'RGBezugssystem0', 'ButtonAnimStart']);
            await b.keys(' ');
            assert.equal(await focused(b), 'ButtonAnimStop');
            await b.keys(' ');
            assert.equal(await focused(b), 'ButtonAnimStart');
            await b.keys('Shift+Tab');
            assert.equal(await focused(b), 'RGBezugssystem0');
            await b.keys('ArrowDown');
            assert.equal(await b.js(() => document.getElementById('RGBezugssystem1').checked), true);
            assert.equal(await b.js(() => !!document.getElementById('CBErdspur').offsetParent), true);
            // F5 starts and stops wherever the focus is, and leaves it there.
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), false);
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStart').disabled), false);
            assert.equal(await focused(b), 'RGBezugssystem1');
            // The period key makes one step while stopped.
            await b.keys('.');
            assert.equal(await steps(b), 1);
            // F10 opens the menu bar at "Animation"; Escape gives the keys back.
            await b.keys('F10');
            assert.equal(await focused(b), 'MMneu');
            await b.keys('Escape');
            assert.equal(await focused(b), 'RGBezugssystem1');
        });

        it('keeps the timer of the desktop on an injected clock', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.js(() => window.selvaro.setNow(1000));
            await b.click('#ButtonAnimStart');
            // The first step one interval after Start (250 ms at start).
            await b.js(() => window.selvaro.advance(1249));
            assert.equal(await steps(b), 0);
            await b.js(() => window.selvaro.advance(1250));
            assert.equal(await steps(b), 1);
            // A new speed restarts the interval: the next step a full one on.
            await b.js(() => window.selvaro.setNow(1300));
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('ArrowRight');
            await b.js(() => window.selvaro.advance(1548));
            assert.equal(await steps(b), 1);
            await b.js(() => window.selvaro.advance(1549));
            assert.equal(await steps(b), 2);
            // At 1 ms, the steps due before a click are made before it
            // applies: the box's dots start after them, Stop after them.
            await b.keys('End');
            await b.js(() => window.selvaro.setNow(2000));
            await b.js(() => window.selvaro.advance(2016));
            const before = await steps(b);
            assert.equal(before, 2 + 16);
            await b.js(() => window.selvaro.setNow(2026));
            await b.click('#CBMondspur');
            assert.equal(await steps(b), 2 + 26);
            assert.equal(await b.js(() => window.selvaro.allDots().length), 0);
            await b.js(() => window.selvaro.advance(2036));
            assert.equal(await b.js(() => window.selvaro.allDots().length), 10);
            await b.js(() => window.selvaro.setNow(2041));
            await b.click('#ButtonAnimStop');
            assert.equal(await steps(b), 2 + 41);
            await b.js(() => window.selvaro.advance(3000));
            assert.equal(await steps(b), 2 + 41);
        });

        it('has the lesson menu\'s steps, trails and keys', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.click('#RGBezugssystem1');
            await b.click('#CBMondspur');
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('End');
            await b.js(() => window.selvaro.setNow(0));
            await b.click('#ButtonAnimStart');
            assert.equal(await b.js(() => document.getElementById('MMeinSchritt').disabled), true);
            await b.js(() => window.selvaro.advance(16));
            // "Spuren löschen" comes after the steps due before it: none of
            // their dots is left, and the animation goes on.
            await b.js(() => window.selvaro.setNow(25));
            await b.keys('Alt+u');
            assert.equal(await focused(b), 'MMstartStop');
            await b.js(() => document.getElementById('MMspurenLoeschen').click());
            assert.equal(await steps(b), 25);
            assert.equal(await b.js(() => window.selvaro.allDots().length), 0);
            await b.js(() => window.selvaro.advance(30));
            assert.equal(await b.js(() => window.selvaro.allDots().length), 5);
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('MMeinSchritt').disabled), false);
            await b.keys('F1');
            assert.equal(await b.js(() => document.getElementById('KeysWindow').open), true);
            assert.match(await b.js(() => document.getElementById('KeysWindow').textContent), /diese Liste der Tasten/);
            await b.keys('Escape');
            assert.equal(await b.js(() => document.getElementById('KeysWindow').open), false);
        });

        it('counts the model\'s days and tells the speed in the status bar', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent), '');
            await b.keys('Alt+u');
            await b.js(() => document.getElementById('MMzaehler').click());
            await b.js(() => window.selvaro.step(390));
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent),
                'Tag 390 (Modelltage: 1 Jahr und 30 Tage) · 13 Mondphasen-Zyklen (synodisch: 30 Tage) · '
                + '14 Umläufe (siderisch: 27,7 Tage) · 4 Tage pro Sekunde');
            await b.js(() => window.selvaro.step(610));
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('Home');
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent),
                'Tag 1.000 (Modelltage: 2 Jahre und 280 Tage) · 33 Mondphasen-Zyklen (synodisch: 30 Tage) · '
                + '36 Umläufe (siderisch: 27,7 Tage) · 1 Tag pro Sekunde');
            // A frame switch does not restart the count; "neu" does.
            await b.click('#RGBezugssystem1');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /^Tag 1\.000 \(/);
            await b.keys('Alt+a', 'n');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /^Tag 0 \(/);
        });

        it('speaks English with ?lang=en and names an unknown language', async () => {
            await b.open(`${base}/index.html?lang=en`);
            assert.equal(await b.js(() => document.getElementById('RGBezugssystemCaption').textContent), 'Frame');
            assert.equal(await b.js(() => document.documentElement.lang), 'en');
            await b.open(`${base}/index.html?lang=xx`);
            assert.equal(await b.js(() => document.getElementById('RGBezugssystemCaption').textContent), 'Bezugssystem');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /„xx“/);
        });

        it('runs as one file from file:// without any network', async () => {
            await b.open(`file://${path.resolve(dist, 'selvaro.html')}?clock=manual`, { offline: true });
            assert.equal(await b.js(() => document.body.dataset.ready), 'true');
            await b.click('#RGBezugssystem1');
            await b.js(() => window.selvaro.step(30));
            assert.deepEqual((await bodies(b))[0], [288, 93]);
            if (b.requests)
                assert.deepEqual(b.requests().filter((u) => !u.startsWith('file:') && !u.startsWith('data:') && !u.startsWith('blob:')), []);
        });

        if (engine === 'chromium') {
            it('says in one German sentence when the core cannot load', async () => {
                await b.open(`${base}/index.html`, { blockWasm: true });
                assert.match(await b.js(() => document.querySelector('.failure')?.textContent ?? ''), /^Selvaro konnte nicht geladen werden/);
            });

            it('saves the picture as the desktop does', async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                await b.js(() => window.selvaro.step(360));
                const file = await b.download('Control+s');
                assert.match(file.name, /^Selvaro-Sonne-\d{4}-\d\d-\d\d\.png$/);
                // The same pixels as the desktop's file; the bytes are each
                // PNG encoder's own.
                await b.js(() => window.selvaro.step(1));
                const saved = `data:image/png;base64,${file.bytes.toString('base64')}`;
                const drawn = await b.js(([address]) => new Promise((resolve) => {
                    const image = new Image();
                    image.onload = () => {
                        const canvas = document.getElementById('Image');
                        canvas.getContext('2d').drawImage(image, 0, 0);
                        resolve(true);
                    };
                    image.src = address;
                }), saved);
                assert.equal(drawn, true);
                const result = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-360-beide.png')));
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });

            it('saves the lesson\'s picture with its line as the desktop does', async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                await b.js(() => document.getElementById('MMtagNacht').click());
                await b.js(() => document.getElementById('MMblick').click());
                await b.js(() => window.selvaro.step(45));
                await b.js(() => window.selvaro.lessonLoaded());
                const file = await b.download('Control+s');
                const saved = `data:image/png;base64,${file.bytes.toString('base64')}`;
                const result = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-45-beide-tagnacht+blick.png')), saved);
                assert.deepEqual(result.canvas, result.picture);
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });
        }
    });
}
