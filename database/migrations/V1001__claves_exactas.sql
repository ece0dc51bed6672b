-- Passwords keep their case from now on. Every hash stored until now was
-- made of the capitalised password: it is marked so, and still verifies
-- that way until its user's next accepted sign-in replaces it by the hash
-- of the password exactly as typed.
UPDATE USUARIOS SET Paswod = 'MAYUSCULAS:' || Paswod WHERE Paswod LIKE '$argon2%';
