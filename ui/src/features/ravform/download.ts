// Offers bytes as a download from the web view: an anchor with the file name and a
// temporary object address. Inside the desktop program the shell asks where to save it and
// tells the page when the download has ended; the promise waits for that word, so what the
// page shows next does not open over the save dialog, and gives it ("saved", "cancelled" or
// "failed" with the shell's error). Outside the shell it resolves at once with null.

import { inShell, onDownload, type DownloadEvent } from "../../lib/bridge";

const RELEASE_AFTER_MS = 3000;

function downloadEnded(fileName: string): Promise<DownloadEvent | null> {
  if (!inShell()) return Promise.resolve(null);
  return new Promise((resolve) => {
    try {
      const stop = onDownload((event) => {
        if (event.name !== fileName) return;
        stop();
        resolve(event);
      });
    } catch {
      resolve(null);
    }
  });
}

export function offerDownload(bytes: Uint8Array, fileName: string, type = "application/pdf"): Promise<DownloadEvent | null> {
  const ended = downloadEnded(fileName);
  const blob = new Blob([bytes as BlobPart], { type });
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = address;
  anchor.download = fileName;
  anchor.style.display = "none";
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_AFTER_MS);
  return ended;
}
