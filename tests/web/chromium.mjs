// Debian's chromium for the browser tests and measurements: found on PATH, started headless with
// a fresh profile and with nothing that reaches out to the network by itself.
import { execFileSync } from 'node:child_process';

export function findChromium() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this name
        }
    }
    throw new Error('chromium is not on PATH (scripts/web.sh installs it)');
}

export function chromiumArguments(profile) {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`];
    // Chromium's sandbox cannot start for root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return args;
}
