// The wasm driver and the native driver play the recorded games of games/ and must print the
// same bytes: standard output, standard error and exit status.
//   node tests/web/same-games.mjs NATIVE_DRIVER WASM_DRIVER
// The first line of a recording holds the driver options ("# options: ..."); paths in them are
// relative to the repository's root.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [nativeDriver, wasmDriver] = process.argv.slice(2);
if (!nativeDriver || !wasmDriver) {
    console.error('usage: same-games.mjs NATIVE_DRIVER WASM_DRIVER');
    process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

function optionsOf(recording) {
    const first = recording.split('\n', 1)[0];
    const match = /^# options: (.*)$/.exec(first);
    if (!match) {
        throw new Error('the first line names no options');
    }
    return match[1].split(' ').filter((word) => word !== '');
}

function play(command, args, input) {
    const run = spawnSync(command, args, { cwd: root, input, maxBuffer: 1 << 28 });
    if (run.error) {
        throw run.error;
    }
    return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

function firstDifference(a, b) {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; ++i) {
        if (a[i] !== b[i]) {
            return i;
        }
    }
    return length;
}

function describe(name, native, wasm) {
    const at = firstDifference(native, wasm);
    const line = native.subarray(0, at).toString().split('\n').length;
    const show = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 80).toString());
    return `${name} differs at byte ${at} (line ${line}):\n  native ${show(native)}\n  wasm   ${show(wasm)}`;
}

let passed = 0;
let failed = 0;
for (const file of readdirSync(join(here, 'games')).filter((f) => f.endsWith('.txt')).sort()) {
    const recording = readFileSync(join(here, 'games', file), 'utf8');
    const options = optionsOf(recording);
    const native = play(nativeDriver, options, recording);
    const wasm = play('node', ['--no-experimental-fetch', wasmDriver, ...options], recording);
    const faults = [];
    if (native.status !== 0) {
        faults.push(`the native driver exited with ${native.status}: ${native.stderr}`);
    }
    if (native.status !== wasm.status) {
        faults.push(`exit status: native ${native.status}, wasm ${wasm.status}`);
    }
    for (const stream of ['stdout', 'stderr']) {
        if (!native[stream].equals(wasm[stream])) {
            faults.push(describe(stream, native[stream], wasm[stream]));
        }
    }
    if (!native.stdout.includes('"panels":["statis2"]') && file.startsWith('long')) {
        faults.push('the long game does not reach the end-of-game panel');
    }
    if (faults.length === 0) {
        ++passed;
        console.log(`ok ${file}: ${native.stdout.length} bytes of output alike`);
    } else {
        ++failed;
        console.log(`FAIL ${file}\n  ${faults.join('\n  ')}`);
    }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
