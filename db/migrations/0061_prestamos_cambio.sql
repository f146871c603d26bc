-- The day a loan's instalment or collection days last changed: the collections before it followed the
-- terms in force then, those after it the current ones.
ALTER TABLE prestamos ADD COLUMN IF NOT EXISTS modificado DATE NULL AFTER fecha;
